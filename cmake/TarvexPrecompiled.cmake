# Most of a library file's compile time goes to the standard (and, in the
# window code, Qt) headers; each library reads them once, precompiled.
set(TARVEX_STD_HEADERS
    <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
    <functional> <limits> <map> <memory> <optional> <set> <sstream> <string> <string_view> <unordered_map>
    <utility> <vector>)
set(TARVEX_QT_HEADERS
    <QApplication> <QDir> <QFile> <QFileInfo> <QImage> <QLineEdit> <QMdiArea> <QString> <QTimer> <QWidget>)

foreach(library tarvex_geometry tarvex_model tarvex_files tarvex_render tarvex_view tarvex_edit tarvex_command
                tarvex_lisp)
    target_precompile_headers(${library} PRIVATE ${TARVEX_STD_HEADERS})
endforeach()
foreach(library tarvex_app tarvex_properties tarvex_extension_api)
    target_precompile_headers(${library} PRIVATE ${TARVEX_STD_HEADERS} ${TARVEX_QT_HEADERS})
endforeach()
