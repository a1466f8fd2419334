// The least that a Qt program can show: the baseline of the start-up benchmark.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    QWidget window;
    window.resize(240, 320);
    window.show();
    return QApplication::exec();
}
