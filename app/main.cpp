#include <QApplication>
#include <QMainWindow>

#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication adopts the user's locale; drawing numbers never take a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setOrganizationName("Tarvex");
    QCoreApplication::setApplicationName("Tarvex");

    QMainWindow window;
    window.setWindowTitle("Tarvex");
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
