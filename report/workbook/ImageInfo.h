#pragma once

#include <QByteArray>

#include <optional>

namespace wb {

// A picture's size in pixels and its resolution, read from its header.
struct ImageInfo {
    int width = 0;
    int height = 0;
    double xDpi = 96;
    double yDpi = 96;
    const char* extension = "";
};

// Empty unless the data is a PNG, JPEG, GIF or BMP picture.
std::optional<ImageInfo> ReadImageInfo(const QByteArray& data);

} // namespace wb
