// Writes the help page at build time: make_help_page <output.html>.
#include "help_page.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_help_page <output.html>\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << helpPageHtml();
    out.close();
    if (!out) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
