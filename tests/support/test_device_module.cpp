// An adapter module that hands out whichever table the test has put into it.

extern "C" {

const void* ksTestTable = nullptr;

const void* fnKssystem() {
    return ksTestTable;
}
}
