// Takes the file name of a host library and exports none of its functions, so that a program run
// with it first on the library path finds the library unusable, as on a host that lacks it.

extern "C" {

const int ksMissingLibrary = 0;
}
