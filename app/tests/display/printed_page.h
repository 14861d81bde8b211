#pragma once
// A printed PDF page as grey pixels: pdftoppm rasterises it, the test reads
// the PGM back.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <fstream>
#include <string>
#include <vector>

inline bool havePoppler()
{
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v pdftoppm")}) == 0;
}

// What a poppler tool prints; empty when it fails.
inline QString popplerOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct GreyPage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    unsigned char at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool darkAt(int x, int y) const { return inside(x, y) && at(x, y) < 128; }
    // Any ink: a thin line rasterised at a low resolution is light grey.
    bool inkAt(int x, int y) const { return inside(x, y) && at(x, y) < 230; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The page as a picture, its grey in every channel.
inline QImage pageImage(const GreyPage& page)
{
    QImage image(page.width, page.height, QImage::Format_RGB32);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            image.setPixel(x, y, qRgb(page.at(x, y), page.at(x, y), page.at(x, y)));
    return image;
}

// A binary PGM (P5, 8 bits).
inline bool readPgm(const QString& path, GreyPage& page)
{
    std::ifstream in(QFile::encodeName(path).constData(), std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    in.get();
    if (magic != "P5" || maxValue != 255 || page.width < 1 || page.height < 1)
        return false;
    page.pixels.resize(static_cast<std::size_t>(page.width) * page.height);
    in.read(reinterpret_cast<char*>(page.pixels.data()), static_cast<std::streamsize>(page.pixels.size()));
    return static_cast<bool>(in);
}

// The first page of the PDF at dpi, in grey; crop (in pixels at that dpi)
// limits it to a part of the page.
inline bool rasterisePage(const QString& pdf, int dpi, const QString& base, GreyPage& page, const QRect& crop = {})
{
    QStringList arguments{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-singlefile")};
    if (!crop.isEmpty())
        arguments << QStringLiteral("-x") << QString::number(crop.x()) << QStringLiteral("-y") << QString::number(crop.y())
                  << QStringLiteral("-W") << QString::number(crop.width()) << QStringLiteral("-H")
                  << QString::number(crop.height());
    arguments << pdf << base;
    QProcess::execute(QStringLiteral("pdftoppm"), arguments);
    return readPgm(base + QStringLiteral(".pgm"), page);
}
