// The floor for start-up cost: the least a Qt Widgets program does to show a window, here one
// button in a window of the main window's outer size (797 x 566), so that both draw the same area.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("startup_floor"));
    window.resize(797, 566);
    auto *button = new QPushButton(QStringLiteral("Konec"), &window);
    button->move(8, 472);
    QObject::connect(button, &QPushButton::clicked, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
