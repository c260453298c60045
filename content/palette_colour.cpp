// Colour science: sRGB <-> CIELAB (D65), CIEDE2000, colour-vision-deficiency simulation.
#include <algorithm>
#include <cmath>

#include "content/palette.h"

namespace Vialora::Content {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kWhite[3] = {0.95047, 1.0, 1.08883};

// The straight piece near zero also takes any negative input, so pow never gets a negative base.
double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToEncoded(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

// Cube root, with a straight line for small t. The two meet at t = (6/29)^3, where both give 6/29;
// t = 0 gives 4/29, so black comes out at L = 116 * 4/29 - 16 = 0.
double LabF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}
// The threshold here is 6/29 rather than its cube, because t is a value LabF has already produced.
double LabFInverse(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d ? t * t * t : 3 * d * d * (t - 4.0 / 29.0);
}

// Machado et al. 2009, table for severity 1.0; rows give the simulated linear R, G, B.
constexpr double kMachado[3][3][3] = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}},
};

double Degrees(double radians) { return radians * 180.0 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace

const char* VisionName(Vision vision) {
    switch (vision) {
        case Vision::Normal: return "normal";
        case Vision::Protanopia: return "protanopia";
        case Vision::Deuteranopia: return "deuteranopia";
        case Vision::Tritanopia: return "tritanopia";
    }
    // Reached only by a number cast to Vision that matches no enumerator.
    return "?";
}

Lab SrgbToLab(double r, double g, double b) {
    const double R = ToLinear(r), G = ToLinear(g), B = ToLinear(b);
    const double X = 0.4124564 * R + 0.3575761 * G + 0.1804375 * B;
    const double Y = 0.2126729 * R + 0.7151522 * G + 0.0721750 * B;
    const double Z = 0.0193339 * R + 0.1191920 * G + 0.9503041 * B;
    // Each matrix row sums to its white component, so r = g = b = 1 gives fx = fy = fz = 1 within
    // rounding, hence L = 100 and a = b = 0.
    const double fx = LabF(X / kWhite[0]), fy = LabF(Y / kWhite[1]), fz = LabF(Z / kWhite[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

bool LabToSrgb(const Lab& lab, double rgb[3]) {
    const double fy = (lab.L + 16) / 116, fx = fy + lab.a / 500, fz = fy - lab.b / 200;
    const double X = kWhite[0] * LabFInverse(fx), Y = kWhite[1] * LabFInverse(fy), Z = kWhite[2] * LabFInverse(fz);
    const double lin[3] = {3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z,
                           -0.9692660 * X + 1.8760108 * Y + 0.0415560 * Z,
                           0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z};
    bool inGamut = true;
    for (int i = 0; i < 3; ++i) {
        // A channel may overshoot by 1e-9 through rounding and still count as inside. rgb is
        // written from the clamped values either way.
        if (lin[i] < -1e-9 || lin[i] > 1 + 1e-9) inGamut = false;
        rgb[i] = ToEncoded(std::clamp(lin[i], 0.0, 1.0));
    }
    return inGamut;
}

// Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula: implementation notes".
double Ciede2000(const Lab& x, const Lab& y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cBar7 = std::pow((c1 + c2) / 2, 7);
    // Stretches a for dull colours: a mean chroma of 0 gives g = 0.5, so a grows by half, while at
    // high chroma g falls towards 0.
    const double g = 0.5 * (1 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    auto hue = [](double b, double a) {
        // A grey has no hue. Fixing it at 0 matters below, and atan2 could return 180 degrees for
        // a negative zero.
        if (a == 0 && b == 0) return 0.0;
        const double h = Degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double hp1 = hue(x.b, a1), hp2 = hue(y.b, a2);

    const double dL = y.L - x.L, dC = cp2 - cp1;
    double dh = 0;
    // Takes the short way round the circle: from 350 to 10 the raw -340 becomes 20. With a grey on
    // either side the hue difference stays 0.
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    // Turns the angle into a length comparable with dL and dC. Its sign is kept because the rt
    // term below depends on it.
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));

    const double lBar = (x.L + y.L) / 2, cBar = (cp1 + cp2) / 2;
    double hBar = hp1 + hp2;
    // With a grey, the sum already is the other colour's hue. Otherwise the mean must lie on the
    // shorter arc: 300 and 20 are 280 apart, so (320 + 360) / 2 = 340, not 160.
    if (cp1 * cp2 != 0) {
        if (std::abs(hp1 - hp2) <= 180)
            hBar /= 2;
        else
            hBar = hBar < 360 ? (hBar + 360) / 2 : (hBar - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hBar - 30)) + 0.24 * std::cos(Radians(2 * hBar)) +
                     0.32 * std::cos(Radians(3 * hBar + 6)) - 0.20 * std::cos(Radians(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double cBarP7 = std::pow(cBar, 7);
    const double rc = 2 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7)));
    const double l50 = (lBar - 50) * (lBar - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cBar, sh = 1 + 0.015 * cBar * t;
    // Couples chroma and hue differences around hue 275, where dTheta peaks at 30; far from there
    // it fades to nearly nothing.
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    const double tl = dL / sl, tc = dC / sc, th = dH / sh;
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

std::array<double, 3> Simulate(Vision vision, double r, double g, double b) {
    // Ordinary vision has no matrix, so it returns early and the table index is the enum value
    // less one.
    if (vision == Vision::Normal) return {r, g, b};
    const auto& m = kMachado[static_cast<int>(vision) - 1];
    const double lin[3] = {ToLinear(r), ToLinear(g), ToLinear(b)};
    std::array<double, 3> out{};
    // The matrices can leave 0..1: pure green under protanopia gives a linear red of 1.052583,
    // which is cut to 1.
    for (int i = 0; i < 3; ++i)
        out[i] = ToEncoded(std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0));
    return out;
}

// Converts the palette to Lab once per vision, then compares each pair once. Alpha is ignored, and
// on a tie the earlier pair stays.
PaletteFigures MeasurePalette(const std::vector<Colour>& palette) {
    PaletteFigures f;
    for (int v = 0; v < kVisionCount; ++v) {
        std::vector<Lab> seen;
        for (const Colour& c : palette) {
            const auto s = Simulate(static_cast<Vision>(v), c[0], c[1], c[2]);
            seen.push_back(SrgbToLab(s[0], s[1], s[2]));
        }
        // With fewer than two colours there is no pair, so this value remains and closest stays 0,
        // 0.
        f.minDelta[v] = 1e9;
        for (std::size_t i = 0; i < seen.size(); ++i)
            for (std::size_t j = i + 1; j < seen.size(); ++j) {
                const double d = Ciede2000(seen[i], seen[j]);
                if (d < f.minDelta[v]) {
                    f.minDelta[v] = d;
                    f.closest[v][0] = static_cast<int>(i);
                    f.closest[v][1] = static_cast<int>(j);
                }
            }
    }
    return f;
}

}  // namespace Vialora::Content
