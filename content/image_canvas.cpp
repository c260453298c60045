/*
 * Holds an image as floating-point pixels and turns it into shipped files. The canvas stores
 * colours already multiplied by their alpha, so layers can be blended, faded and averaged with
 * plain sums; Pixel and Rgba8 divide the alpha out again on the way out. WriteSprite encodes the
 * result and records its scale and pivot in a sidecar file when they differ from the defaults.
 */
#include "content/image_canvas.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "content/stb_content.h"

namespace Vialora::Content {

// Works on colours not multiplied by alpha, unlike the canvas methods, hence the division by the
// combined alpha. White at alpha 0.5 over opaque black gives alpha 1 and grey 0.5.
Rgba Over(Rgba top, Rgba bottom) {
    const float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return kClear;
    auto channel = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), a};
}

Canvas::Canvas(int width, int height, float pixelsPerUnit, float pivotX, float pivotY)
    : _width(width),
      _height(height),
      _ppu(pixelsPerUnit),
      _pivotX(pivotX),
      _pivotY(pivotY),
      _data(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// The canvas edges in design units with the pivot at the origin: 200 x 100 pixels at 100 per unit
// with a centre pivot span -1 to 1 and -0.5 to 0.5.
Box Canvas::Bounds() const {
    return {-_pivotX * _width / _ppu, -_pivotY * _height / _ppu, (1 - _pivotX) * _width / _ppu,
            (1 - _pivotY) * _height / _ppu};
}

// The colour must already be multiplied by `a`, and px, py must lie inside the canvas.
void Canvas::Blend(int px, int py, float r, float g, float b, float a) {
    float* d = &_data[(static_cast<std::size_t>(py) * _width + px) * 4];
    const float keep = 1 - a;
    d[0] = r + d[0] * keep;
    d[1] = g + d[1] * keep;
    d[2] = b + d[2] * keep;
    d[3] = a + d[3] * keep;
}

void Canvas::Over(const Canvas& top) {
    if (top._width != _width || top._height != _height) throw std::invalid_argument("canvas sizes differ");
    for (std::size_t i = 0; i < _data.size(); i += 4) {
        const float keep = 1 - top._data[i + 3];
        for (int c = 0; c < 4; ++c) _data[i + c] = top._data[i + c] + _data[i + c] * keep;
    }
}

// Scaling colour and alpha together keeps the pixels premultiplied.
void Canvas::Fade(float factor) {
    for (float& v : _data) v *= factor;
}

// Averages blocks of factor x factor pixels. The scale shrinks with the image, so its size in
// units is kept. A remainder is dropped: 10 columns at factor 4 give 2, and the last two are not
// read.
Canvas Canvas::Downsample(int factor) const {
    Canvas out(_width / factor, _height / factor, _ppu / factor, _pivotX, _pivotY);
    const float inv = 1.0f / (factor * factor);
    for (int j = 0; j < out._height; ++j)
        for (int i = 0; i < out._width; ++i)
            for (int c = 0; c < 4; ++c) {
                float sum = 0;
                for (int v = 0; v < factor; ++v)
                    for (int u = 0; u < factor; ++u)
                        sum += _data[((static_cast<std::size_t>(j) * factor + v) * _width + i * factor + u) * 4 + c];
                out._data[(static_cast<std::size_t>(j) * out._width + i) * 4 + c] = sum * inv;
            }
    return out;
}

// Weights source pixels by the area an output pixel covers, so any ratio works. From 3 columns to
// 2, the first output column takes all of column 0 and half of column 1. The caller chooses the
// new scale, which is not derived from the sizes.
Canvas Canvas::Resized(int width, int height, float pixelsPerUnit) const {
    Canvas out(width, height, pixelsPerUnit, _pivotX, _pivotY);
    const double sx = static_cast<double>(_width) / width, sy = static_cast<double>(_height) / height;
    for (int j = 0; j < height; ++j) {
        const double y0 = j * sy, y1 = (j + 1) * sy;
        for (int i = 0; i < width; ++i) {
            const double x0 = i * sx, x1 = (i + 1) * sx;
            double sum[4] = {0, 0, 0, 0}, area = 0;
            // The upper limit is held to the image height because rounding in y1 could otherwise
            // reach one row too far.
            for (int y = static_cast<int>(y0); y < std::min<double>(_height, std::ceil(y1)); ++y) {
                const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
                for (int x = static_cast<int>(x0); x < std::min<double>(_width, std::ceil(x1)); ++x) {
                    const double w = wy * (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
                    const float* p = &_data[(static_cast<std::size_t>(y) * _width + x) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c] * w;
                    area += w;
                }
            }
            for (int c = 0; c < 4; ++c)
                out._data[(static_cast<std::size_t>(j) * width + i) * 4 + c] = static_cast<float>(sum[c] / area);
        }
    }
    return out;
}

Rgba Canvas::Pixel(int x, int y) const {
    const float* p = &_data[(static_cast<std::size_t>(y) * _width + x) * 4];
    if (p[3] <= 0) return kClear;
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<std::uint8_t> Canvas::Rgba8() const {
    std::vector<std::uint8_t> out(_data.size());
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < _data.size(); i += 4) {
        const float a = _data[i + 3];
        const std::uint8_t alpha = byte(a);
        if (alpha == 0) {
            // Fully transparent pixels all read as zero so the bytes do not depend on rounding noise.
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
            continue;
        }
        // Dividing by the unrounded alpha recovers the plain colour that PNG expects.
        for (int c = 0; c < 3; ++c) out[i + c] = byte(_data[i + c] / a);
        out[i + 3] = alpha;
    }
    return out;
}

std::vector<std::uint8_t> Canvas::EncodePng() const { return Content::EncodePng(_width, _height, Rgba8()); }

void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    if (file.has_parent_path()) {
        // Images are written from several threads; another one may be making the same folder.
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also reports a folder that could not be made, since the file then fails to open.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    WriteFile(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

namespace {
std::string Number(double v) {
    std::ostringstream s;
    // Nine significant digits are enough to carry a float without loss.
    s.precision(9);
    s << v;
    return s.str();
}
}  // namespace

void WriteSprite(const Canvas& canvas, const std::filesystem::path& file, int jpegQuality) {
    const bool jpeg = file.extension() == ".jpg";
    WriteFile(file,
              jpeg ? EncodeJpeg(canvas.Width(), canvas.Height(), canvas.Rgba8(), jpegQuality) : canvas.EncodePng());
    std::error_code ignored;
    // Removes the same image in the other format, and its sidecar, so one name never has two
    // versions: writing title.png deletes title.jpg and title.jpg.meta.json. Files that do not
    // exist are no error here.
    std::filesystem::path other = file;
    other.replace_extension(jpeg ? ".png" : ".jpg");
    std::filesystem::remove(other, ignored);
    other += ".meta.json";
    std::filesystem::remove(other, ignored);
    std::filesystem::path meta = file;
    meta += ".meta.json";
    const bool plain = canvas.PixelsPerUnit() == 100.0f && canvas.PivotX() == 0.5f && canvas.PivotY() == 0.5f;
    if (plain) {
        std::filesystem::remove(meta, ignored);  // a stale sidecar would override the defaults
        return;
    }
    WriteFile(meta, "{\"pixelsPerUnit\": " + Number(canvas.PixelsPerUnit()) + ", \"pivot\": [" +
                        Number(canvas.PivotX()) + ", " + Number(canvas.PivotY()) + "]}\n");
}

}  // namespace Vialora::Content
