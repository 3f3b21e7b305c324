#include "PromotedApps.h"

#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>


namespace publishertool {

namespace {

constexpr int kIconSide = 128;

struct Rgb {
    float r = 0, g = 0, b = 0;
};

bool parseColour(const std::string& s, Rgb& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = hex(s[i + 1])) < 0) return false;
    out = {(v[0] * 16 + v[1]) / 255.0f, (v[2] * 16 + v[3]) / 255.0f, (v[4] * 16 + v[5]) / 255.0f};
    return true;
}

// Names that become file names on the server: no folders, no hidden files, nothing a shell or URL bends.
bool plainName(const std::string& s, bool spaces) {
    if (s.empty() || s.size() > 100 || s[0] == '.') return false;
    return std::all_of(s.begin(), s.end(), [&](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-' || (spaces && c == ' ');
    });
}

std::string initials(const std::string& name) {
    std::string out;
    bool start = true;
    for (unsigned char c : name) {
        if (c == ' ') {
            start = true;
        } else if (start) {
            out.push_back(static_cast<char>(std::toupper(c)));
            start = false;
        }
        if (out.size() == 2) break;
    }
    return out;
}

std::string htmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Writes bytes unless the file already holds them; counts into the report.
void writeIfChanged(const std::filesystem::path& file, const std::string& bytes, PromotedAppsReport& report) {
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) {
                ++report.unchanged;
                return;
            }
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const auto part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            report.errors.push_back(file.string() + ": cannot be written");
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        report.errors.push_back(file.string() + ": " + ec.message());
        return;
    }
    ++report.written;
}

std::string page(const std::string& title, const std::string& body) {
    return "<!doctype html>\n<html lang=\"en\">\n<meta charset=\"utf-8\">\n<title>" + htmlEscape(title) +
           "</title>\n<style>body{font-family:sans-serif;background:#101820;color:#fff;margin:3em}"
           "img{border-radius:16px;vertical-align:middle;margin-right:1em}li{list-style:none;margin:1em 0}"
           "a{color:#ffb000}</style>\n<body>\n" +
           body + "</body>\n</html>\n";
}

}  // namespace

std::filesystem::path appsFile(const std::filesystem::path& source) { return source / "apps.json"; }

bool readPromotedApps(const std::filesystem::path& file, std::string& publisher, std::vector<PromotedApp>& apps,
                      std::string& reason) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        reason = "cannot be read";
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        reason = std::string("not valid JSON: ") + e.what();
        return false;
    }
    try {
        publisher = doc.at("publisher").get<std::string>();
        if (!plainName(publisher, true)) {
            reason = "\"publisher\" must be letters, digits, spaces, '.', '_' or '-'";
            return false;
        }
        std::set<std::string> seen;
        for (const auto& a : doc.at("apps")) {
            PromotedApp app{a.at("id").get<std::string>(), a.at("name").get<std::string>(),
                            a.at("colours").at(0).get<std::string>(), a.at("colours").at(1).get<std::string>()};
            Rgb unused;
            if (!plainName(app.id, false)) {
                reason = "app id \"" + app.id + "\" must be letters, digits, '.', '_' or '-'";
                return false;
            }
            if (!seen.insert(app.id).second) {
                reason = "app id \"" + app.id + "\" is listed twice";
                return false;
            }
            if (!parseColour(app.top, unused) || !parseColour(app.bottom, unused)) {
                reason = "app \"" + app.id + "\": colours must be two \"#rrggbb\"";
                return false;
            }
            apps.push_back(std::move(app));
        }
    } catch (const nlohmann::json::exception& e) {
        reason = std::string("expected {\"publisher\": ..., \"apps\": [{\"id\", \"name\", \"colours\": [2]}]}: ") + e.what();
        return false;
    }
    return true;
}

std::vector<unsigned char> drawIcon(const PromotedApp& app) {
    Rgb top, bottom;
    parseColour(app.top, top);
    parseColour(app.bottom, bottom);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kIconSide) * kIconSide * 4, 255);
    auto set = [&](int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= kIconSide || y >= kIconSide) return;
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kIconSide + x) * 4];
        p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
        p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
        p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
        p[3] = 255;
    };
    for (int y = 0; y < kIconSide; ++y) {
        const float t = static_cast<float>(y) / (kIconSide - 1);
        const Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
        for (int x = 0; x < kIconSide; ++x) set(x, y, c);
    }
    // A light frame and the initials in stb's vector font, so icons tell apart at a glance.
    const Rgb light{1.0f, 1.0f, 1.0f};
    for (int i = 8; i < kIconSide - 8; ++i)
        for (int w = 0; w < 4; ++w) {
            set(i, 8 + w, light);
            set(i, kIconSide - 9 - w, light);
            set(8 + w, i, light);
            set(kIconSide - 9 - w, i, light);
        }
    std::string text = initials(app.name);
    static char buffer[20000];
    const int quads = stb_easy_font_print(0, 0, text.data(), nullptr, buffer, sizeof buffer);
    const float scale = 6.0f;
    const int width = static_cast<int>(stb_easy_font_width(text.data()) * scale);
    const int x0 = (kIconSide - width) / 2, y0 = (kIconSide - static_cast<int>(7 * scale)) / 2;
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
        const float* a = v + q * 16;
        for (int y = y0 + static_cast<int>(std::floor(a[1] * scale)); y < y0 + static_cast<int>(std::ceil(a[9] * scale)); ++y)
            for (int x = x0 + static_cast<int>(std::floor(a[0] * scale)); x < x0 + static_cast<int>(std::ceil(a[8] * scale)); ++x)
                set(x, y, light);
    }
    std::vector<unsigned char> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<unsigned char>*>(context);
            bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &png, kIconSide, kIconSide, 4, pixels.data(), kIconSide * 4);
    return png;
}

PromotedAppsReport writePromotedApps(const std::filesystem::path& source, const std::filesystem::path& out) {
    PromotedAppsReport report;
    const auto file = appsFile(source);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return report;
    std::string publisher, reason;
    std::vector<PromotedApp> apps;
    if (!readPromotedApps(file, publisher, apps, reason)) {
        report.errors.push_back(file.string() + ": " + reason);
        return report;
    }
    std::string list;
    for (const auto& app : apps) {
        const auto png = drawIcon(app);
        writeIfChanged(out / "icons" / (app.id + ".png"), std::string(png.begin(), png.end()), report);
        const std::string icon = "<img src=\"../icons/" + app.id + ".png\" width=\"128\" height=\"128\" alt=\"\">";
        writeIfChanged(out / "store" / (app.id + ".html"),
                       page(app.name, "<h1>" + icon + htmlEscape(app.name) + "</h1>\n<p>" + htmlEscape(app.id) +
                                          "</p>\n<p>by <a href=\"pub/" + htmlEscape(publisher) + ".html\">" +
                                          htmlEscape(publisher) + "</a></p>\n"),
                       report);
        list += "<li><a href=\"../" + app.id + ".html\"><img src=\"../../icons/" + app.id +
                ".png\" width=\"64\" height=\"64\" alt=\"\">" + htmlEscape(app.name) + "</a></li>\n";
    }
    writeIfChanged(out / "store" / "pub" / (publisher + ".html"),
                   page(publisher, "<h1>" + htmlEscape(publisher) + "</h1>\n<ul>\n" + list + "</ul>\n"), report);
    return report;
}

}  // namespace publishertool
