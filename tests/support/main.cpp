#include "tests/support/host.h"

#include <gmock/gmock.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    ks::test::IsolateProcess();
    testing::InitGoogleMock(&argc, argv);
    const int status = RUN_ALL_TESTS();
    delete QCoreApplication::instance();
    return status;
}
