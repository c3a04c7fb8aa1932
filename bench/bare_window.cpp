// The yardstick for the start-up benchmark: the least a Qt Widgets program does to put a window
// of the intro's size on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget venster;
    venster.resize(420, 337);
    venster.show();
    return app.exec();
}
