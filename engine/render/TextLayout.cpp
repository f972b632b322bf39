/*
 * Breaks text into measured lines and paints them onto one SDL surface. The constructor cuts the
 * text at newlines and gives each piece to addParagraph, which wraps by words and turns to
 * breakLongWord for a word that is too wide. Finished lines go through addLine, which keeps width_
 * at the widest one. render uses the stored lines and the same font pointer, so the font must stay
 * open until the last render.
 */
#include "engine/render/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {
// Continuation bytes have the top bits 10. In "é" (C3 A9), A9 & C0 is 80, so it belongs to the
// character that C3 started.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte length of the UTF-8 character starting at `pos`.
std::size_t characterLength(const std::string& s, std::size_t pos) {
    // Counting starts after `pos`, so the result is at least 1 even at a stray continuation byte.
    std::size_t end = pos + 1;
    while (end < s.size() && isContinuationByte(s[end])) ++end;
    return end - pos;
}
}  // namespace

TextLayout::TextLayout(TTF_Font* font, const std::string& text, int maxWidth) : font_(font) {
    if (!font_ || text.empty()) return;
    lineSkip_ = TTF_FontLineSkip(font_);
    std::size_t start = 0;
    // With <=, a trailing newline still gives its empty last line: "a\n" becomes "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        addParagraph(text.substr(start, end - start), maxWidth);
        start = end + 1;
    }
}

int TextLayout::measure(const std::string& text) const {
    int w = 0, h = 0;
    // A failed measurement counts as width 0, so such text is treated as fitting.
    if (text.empty() || TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

void TextLayout::addLine(std::string text) {
    Line line;
    line.width = measure(text);
    line.text = std::move(text);
    width_ = std::max(width_, line.width);
    lines_.push_back(std::move(line));
}

void TextLayout::breakLongWord(std::string& rest, int maxWidth) {
    // The first character is taken unmeasured, even if wider than the line, so `rest` shrinks on
    // each call.
    std::size_t fit = characterLength(rest, 0);
    for (std::size_t next = fit; next < rest.size(); next += characterLength(rest, next)) {
        std::size_t candidate = next + characterLength(rest, next);
        if (measure(rest.substr(0, candidate)) > maxWidth) break;
        fit = candidate;
    }
    addLine(rest.substr(0, fit));
    rest.erase(0, fit);
}

void TextLayout::addParagraph(const std::string& paragraph, int maxWidth) {
    if (maxWidth <= 0 || measure(paragraph) <= maxWidth) {
        addLine(paragraph);
        return;
    }
    std::string line;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        std::string word = paragraph.substr(start, end - start);
        start = end + 1;

        // With room for five equal characters, "aa bb cc" grows to "aa bb"; adding "cc" is too
        // wide, so "aa bb" becomes a line and "cc" starts the next.
        std::string candidate = line.empty() ? word : line + ' ' + word;
        if (measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) addLine(std::move(line));
        // What remains after breaking a long word stays in `line`, so the following word can still
        // join it.
        line = std::move(word);
        while (!line.empty() && measure(line) > maxWidth) breakLongWord(line, maxWidth);
    }
    if (!line.empty()) addLine(std::move(line));
}

SDL_Surface* TextLayout::render(int boxWidth, int boxHeight, TextHAlignment h, TextVAlignment v) const {
    const int w = boxWidth > 0 ? boxWidth : width_;
    const int hgt = boxHeight > 0 ? boxHeight : height();
    if (w <= 0 || hgt <= 0 || lines_.empty()) return nullptr;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, hgt, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) return nullptr;
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 0));

    int top = 0;
    // Text taller than the box gives a negative top and is cut at both ends: box 20, text 30, top
    // -5.
    if (v == TextVAlignment::Center) top = (hgt - height()) / 2;
    if (v == TextVAlignment::Bottom) top = hgt - height();
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        // Skipped lines keep their place, because the position comes from the index.
        if (line.text.empty()) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font_, line.text.c_str(), white);
        if (!glyphs) continue;
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
        SDL_Rect at{0, top + static_cast<int>(i) * lineSkip_, glyphs->w, glyphs->h};
        if (h == TextHAlignment::Center) at.x = (w - line.width) / 2;
        if (h == TextHAlignment::Right) at.x = w - line.width;
        SDL_BlitSurface(glyphs, nullptr, target, &at);
        SDL_FreeSurface(glyphs);
    }
    return target;
}

}  // namespace engine
