/*
 * Reads a picture's pixel size and resolution from the first bytes of PNG, JPEG, GIF or BMP data,
 * without decoding the image. Each format has its own reader that checks the signature and pulls
 * fields at fixed offsets with the byte-order helpers. ReadImageInfo tries the readers in turn.
 * The resolution stays at 96 by 96 unless the header gives one.
 */
#include "report/workbook/ImageInfo.h"

#include <cstdint>

namespace wb {

namespace {

// Big-endian helpers for PNG and JPEG, little-endian ones for GIF and BMP; each reads at offset at
// and expects the caller to have checked the bounds.
uint32_t Be32(const QByteArray& d, int at) {
    return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
           (uint32_t(uint8_t(d[at + 2])) << 8) | uint32_t(uint8_t(d[at + 3]));
}
uint16_t Be16(const QByteArray& d, int at) {
    return uint16_t((uint8_t(d[at]) << 8) | uint8_t(d[at + 1]));
}
uint16_t Le16(const QByteArray& d, int at) {
    return uint16_t(uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8));
}
int32_t Le32(const QByteArray& d, int at) {
    return int32_t(uint32_t(Le16(d, at)) | (uint32_t(Le16(d, at + 2)) << 16));
}

// Width and height sit at bytes 16 and 20, inside the IHDR chunk that follows the eight-byte
// signature.
std::optional<ImageInfo> Png(const QByteArray& d) {
    if (d.size() < 24 || !d.startsWith("\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    ImageInfo info{static_cast<int>(Be32(d, 16)), static_cast<int>(Be32(d, 20)), 96, 96, "png"};
    // The pHYs chunk, when present and in metres, gives the resolution.
    for (int at = 8; at + 8 <= d.size();) {
        const uint32_t length = Be32(d, at);
        const QByteArray type = d.mid(at + 4, 4);
        // The pHYs unit byte 1 means pixels per metre; times 0.0254 gives dots per inch, so 3780
        // becomes 96.012.
        if (type == "pHYs" && at + 8 + 9 <= d.size() && d[at + 16] == 1) {
            info.xDpi = Be32(d, at + 8) * 0.0254;
            info.yDpi = Be32(d, at + 12) * 0.0254;
        }
        // pHYs comes before the image data, so the walk stops at IDAT or IEND, or at a length
        // larger than the data.
        if (type == "IDAT" || type == "IEND" || length > uint32_t(d.size()))
            break;
        at += 12 + static_cast<int>(length);
    }
    return info;
}

std::optional<ImageInfo> Jpeg(const QByteArray& d) {
    if (d.size() < 4 || uint8_t(d[0]) != 0xFF || uint8_t(d[1]) != 0xD8)
        return std::nullopt;
    ImageInfo info;
    info.extension = "jpeg";
    bool sized = false;
    // Walks segment by segment, each an 0xFF marker byte followed by a two-byte length that counts
    // itself, until a frame header gives the size.
    for (int at = 2; at + 4 <= d.size();) {
        if (uint8_t(d[at]) != 0xFF)
            return std::nullopt;
        const uint8_t marker = uint8_t(d[at + 1]);
        const int length = Be16(d, at + 2);
        if (marker == 0xE0 && at + 18 <= d.size() && d.mid(at + 4, 5) == QByteArray("JFIF\0", 5)) {
            const int units = uint8_t(d[at + 11]);
            const double x = Be16(d, at + 12), y = Be16(d, at + 14);
            // JFIF units 1 are dots per inch and 2 are dots per centimetre, so 38 per cm gives
            // 96.52 dpi; units 0 leave the default.
            if (units == 1 && x > 0 && y > 0) {
                info.xDpi = x;
                info.yDpi = y;
            } else if (units == 2 && x > 0 && y > 0) {
                info.xDpi = x * 2.54;
                info.yDpi = y * 2.54;
            }
        }
        // SOF markers run from 0xC0 to 0xCF, except 0xC4, 0xC8 and 0xCC, which are not frames; the
        // precision byte comes before height and width.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && at + 9 <= d.size()) {
            info.height = Be16(d, at + 5);
            info.width = Be16(d, at + 7);
            sized = true;
            break;
        }
        at += 2 + length;
    }
    if (!sized)
        return std::nullopt;
    return info;
}

std::optional<ImageInfo> Gif(const QByteArray& d) {
    if (d.size() < 10 || !(d.startsWith("GIF87a") || d.startsWith("GIF89a")))
        return std::nullopt;
    return ImageInfo{Le16(d, 6), Le16(d, 8), 96, 96, "gif"};
}

std::optional<ImageInfo> Bmp(const QByteArray& d) {
    if (d.size() < 26 || !d.startsWith("BM"))
        return std::nullopt;
    // A negative BMP height means rows stored top down, so its absolute value is the height.
    ImageInfo info{Le32(d, 18), std::abs(Le32(d, 22)), 96, 96, "bmp"};
    if (d.size() >= 46) {
        const int32_t xPpm = Le32(d, 38), yPpm = Le32(d, 42);
        if (xPpm > 0 && yPpm > 0) {
            info.xDpi = xPpm * 0.0254;
            info.yDpi = yPpm * 0.0254;
        }
    }
    return info;
}

} // namespace

std::optional<ImageInfo> ReadImageInfo(const QByteArray& data) {
    // The first reader whose data also has a positive width and height wins.
    for (auto reader : {Png, Jpeg, Gif, Bmp})
        if (auto info = reader(data); info && info->width > 0 && info->height > 0)
            return info;
    return std::nullopt;
}

} // namespace wb
