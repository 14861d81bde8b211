#pragma once
// Pattern pictures as the hatch dialogs show them, compared with a walk of
// the pattern's first family on the CPU: the lines must lie where the
// pattern puts them, across the whole picture.
#include "hatch.h"
#include "hatch_dialogs.h"
#include "hatch_pattern.h"
#include "picture_grid.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace pattern_pixels {

constexpr double Pi = 3.141592653589793;

inline bool isDark(QRgb p)
{
    return qGray(p) < 160;
}

inline bool darkNear(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && isDark(image.pixel(x + dx, y + dy)))
                return true;
    return false;
}

// Where a preview puts the drawing: the sample hatch's extents (w x h drawing
// units, lines walked from their lower left corner) less d all round, fitted
// into the picture and centred.
struct PictureFrame {
    double width = 0.0;
    double height = 0.0;
    double pixelsPerUnit = 0.0;
    QSize picture;

    PictureFrame(double w, double h, double d, QSize size) : width(w), height(h), picture(size)
    {
        pixelsPerUnit = std::min(size.width() / (w - 2 * d), size.height() / (h - 2 * d));
    }
    // The drawing point at the centre of pixel (px, py).
    QPointF at(int px, int py) const
    {
        return {width / 2 + (px + 0.5 - picture.width() / 2.0) / pixelsPerUnit,
                height / 2 - (py + 0.5 - picture.height() / 2.0) / pixelsPerUnit};
    }
};

// Whether the family, its base line through (0, 0), draws at the point: on
// a line within reach of its centre, and inside a dash (by more than inset)
// or at a dot.
inline bool familyDrawsAt(const PatternLine& line, QPointF p, double reach, double inset)
{
    const double c = std::cos(line.angle * Pi / 180.0);
    const double s = std::sin(line.angle * Pi / 180.0);
    const double spacing = -line.offsetX * s + line.offsetY * c;
    if (!(std::fabs(spacing) > 0.0))
        return false;
    const double across = -p.x() * s + p.y() * c;
    const double k = std::round(across / spacing);
    if (std::fabs(across - k * spacing) > reach)
        return false;
    double sum = 0.0;
    for (double dash : line.dashes)
        sum += std::fabs(dash);
    if (!(sum > 0.0))
        return true;
    const double along = (p.x() - k * line.offsetX) * c + (p.y() - k * line.offsetY) * s;
    const double phase = along - sum * std::floor(along / sum);
    double start = 0.0;
    for (double dash : line.dashes) {
        if (dash > 0.0 && phase > start + inset && phase < start + dash - inset)
            return true;
        if (dash == 0.0 && (std::fabs(phase - start) <= reach || std::fabs(phase - start - sum) <= reach))
            return true;
        start += std::fabs(dash);
    }
    return false;
}

// What a comparison of a shown picture with the CPU walk found: in each
// part of the compared area (columns x rows of parts) the pixels where the
// family draws, and how many of them have a dark pixel at most one pixel
// away.
struct Comparison {
    Comparison(int columns, int rows) : columns(columns), rows(rows), expected(columns * rows), found(columns * rows) {}
    int columns;
    int rows;
    std::vector<int> expected;
    std::vector<int> found;

    // Every part has lines and shows at least 90 % of them.
    bool fillsTheArea() const
    {
        for (std::size_t q = 0; q < expected.size(); ++q)
            if (expected[q] == 0 || found[q] < 0.9 * expected[q])
                return false;
        return true;
    }
    std::string text() const
    {
        std::ostringstream out;
        for (std::size_t q = 0; q < expected.size(); ++q)
            out << " part " << q << ": " << found[q] << "/" << expected[q];
        return out.str();
    }
};

// The shown image holds the picture with its top left at origin; area is in
// picture pixels. A solid pattern must be dark everywhere.
inline Comparison compareWithFirstFamily(const QImage& shown, QPoint origin, const PictureFrame& frame,
                                  const HatchPattern& filePattern, QRect area, int columns, int rows)
{
    const HatchPattern pattern = hatchFormPattern(filePattern, 0.0, 1.0);
    const PatternLine& first = pattern.lines.front();
    const double pixel = 1.0 / frame.pixelsPerUnit;
    Comparison result(columns, rows);
    for (int py = area.top(); py <= area.bottom(); ++py) {
        for (int px = area.left(); px <= area.right(); ++px) {
            const bool drawn =
                isSolidPattern(filePattern) || familyDrawsAt(first, frame.at(px, py), 0.5 * pixel, 1.5 * pixel);
            if (!drawn)
                continue;
            const int q = (px - area.left()) * columns / area.width() +
                          (py - area.top()) * rows / area.height() * columns;
            ++result.expected[q];
            result.found[q] += darkNear(shown, origin.x() + px, origin.y() + py) ? 1 : 0;
        }
    }
    return result;
}

inline double previewUnit(const HatchPattern& filePattern)
{
    double longest = 0.0;
    for (const PatternLine& line : hatchFormPattern(filePattern, 0.0, 1.0).lines)
        longest = std::max(longest, std::hypot(line.offsetX, line.offsetY));
    return longest == 0.0 ? 4.0 : 0.7 * longest;
}

// Where the label shows pixel (0, 0) of its picture (centred in its frame).
inline QPoint pictureOrigin(const QLabel& label, QSize picture)
{
    const QRect inside = label.contentsRect();
    return inside.topLeft() +
           QPoint((inside.width() - picture.width()) / 2, (inside.height() - picture.height()) / 2);
}

inline Comparison swatchComparison(const CInsertHatchDlg& dialog, const HatchPattern& pattern)
{
    const QSize strip(140, 30);
    const double d = previewUnit(pattern);
    return compareWithFirstFamily(dialog.swatch()->grab().toImage(), pictureOrigin(*dialog.swatch(), strip),
                                  PictureFrame(14 * d, 3 * d, d, strip), pattern, QRect(QPoint(0, 0), strip), 4, 1);
}

// Every tile of the grid shows its pattern's name and its first family's
// lines where they lie, above the name.
inline void expectTilesShowTheirPatterns(const PictureGrid& grid, const std::vector<HatchPattern>& patterns)
{
    ASSERT_EQ(grid.placeCount(), static_cast<int>(patterns.size()));
    for (int i = 0; i < grid.placeCount(); ++i) {
        const HatchPattern& pattern = patterns[static_cast<std::size_t>(i)];
        const std::string name = QString::fromStdWString(pattern.name).toStdString();
        EXPECT_EQ(grid.names()[static_cast<std::size_t>(i)].toStdString(), name);
        QLabel* tile = grid.tile(i);
        ASSERT_NE(tile, nullptr);
        const QImage shown = tile->grab().toImage();
        const QSize size(PictureGrid::TileSize, PictureGrid::TileSize);
        const QPoint origin = pictureOrigin(*tile, size);
        const double d = previewUnit(pattern);
        // The picture above the name band, inside the tile's frame.
        const QRect picture(1, 1, size.width() - 2, size.height() - CHatchPatternsDlg::NameBandHeight - 2);
        const Comparison c =
            compareWithFirstFamily(shown, origin, PictureFrame(7 * d, 7 * d, d, size), pattern, picture, 2, 2);
        EXPECT_TRUE(c.fillsTheArea()) << name << ":" << c.text();
        // The name is written in the band.
        int dark = 0;
        for (int y = size.height() - CHatchPatternsDlg::NameBandHeight + 2; y < size.height() - 1; ++y)
            for (int x = 1; x < size.width() - 1; ++x)
                dark += isDark(shown.pixel(origin.x() + x, origin.y() + y)) ? 1 : 0;
        EXPECT_GT(dark, 10) << name << " has no name written";
    }
}

// Runs work once a modal dialog of type T is up.
template <class T>
void whenShown(std::function<void(T&)> work)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, work] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            work(*dialog);
        }
    });
    poll->start();
}

} // namespace pattern_pixels
