#pragma once

#include <string>

// Where an image lies in the drawing: the origin and the drawing units per
// pixel in x and y.
struct Georeference {
    double originX = 0.0;
    double originY = 0.0;
    double pixelSizeX = 1.0;
    double pixelSizeY = 1.0;
};

enum class WorldFileResult {
    NotFound, // no world file: the georeference is untouched
    Read,     // values read, but the origin stays where line 6 puts it
    Placed,   // six lines, line 4 not positive: lower the origin by the height
};

// The world file path for an image: the image path with its suffix (from the
// last '.' after the last '/' or '\') replaced by worldSuffix (".tfw" and the
// like). With matchCase the world suffix takes the case of the image suffix
// letter by letter (Map.TIF -> Map.TFW), otherwise it is lower case. An image
// path without a suffix gets the world suffix appended.
std::string worldFilePath(const std::string& imagePath, const std::string& worldSuffix, bool matchCase);

// Reads world-file text. Line 1 is the pixel size in x, line 4 the pixel size
// in y as written (0 or negative; it is negated), lines 5 and 6 the top-left
// corner; lines 2 and 3 are ignored. Each line is read as the number at its
// start (spaces and tabs around it ignored; none gives 0). A positive line 4
// shows "Bad GeoTIFF world file format! Georeference not applied.", is kept
// as written and ends the use of further lines. Placed needs exactly six
// lines (blank lines at the end do not count) and line 4 not positive.
WorldFileResult parseWorldFile(const std::string& text, Georeference& geo);

// Opens the world file beside the image, in the image suffix's case first and
// then in lower case, and parses it.
WorldFileResult readWorldFile(const std::string& imagePath, const std::string& worldSuffix, Georeference& geo);
