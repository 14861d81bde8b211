/*
 * Runs the application; a failed InitInstance returns 1 without calling ExitInstance.
 */
#include "tarvex_app.h"

int main(int argc, char** argv)
{
    CTarvexApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    const int status = app.exec();
    app.ExitInstance();
    return status;
}
