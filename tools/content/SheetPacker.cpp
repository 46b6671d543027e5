/*
 * Lays rectangles out in rows and paints them onto one texture. pack sorts the items, tries each
 * power-of-two width from 64 up through shelfHeight and keeps the best result; compose then relies
 * on the positions pack left in the items. The items vector is both input and output, and its
 * order changes.
 */
#include "SheetPacker.h"

#include <algorithm>

namespace content {

namespace {

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

} // namespace

int SheetPacker::shelfHeight(std::vector<Item>& items, int width) {
    int x = kPadding;
    int y = kPadding;
    int shelf = 0;
    for (Item& item : items) {
        // Once this check has passed, an item fits at the start of a fresh shelf, so the wrap
        // below needs no second test.
        if (item.width + 2 * kPadding > width) {
            return -1;
        }
        // At width 64, two 30-wide items need 2 + 30 + 2 + 30 + 2 = 66, so the second starts a new
        // shelf.
        if (x + item.width + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        item.x = x;
        item.y = y;
        x += item.width + kPadding;
        shelf = std::max(shelf, item.height);
    }
    return y + shelf + kPadding;
}

bool SheetPacker::pack(std::vector<Item>& items, int& sheetWidth, int& sheetHeight) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.height != b.height) {
            return a.height > b.height;
        }
        if (a.width != b.width) {
            return a.width > b.width;
        }
        return a.name < b.name;
    });
    long long bestArea = -1;
    int bestWidth = 0;
    int bestHeight = 0;
    for (int width = 64; width <= kMaxSide; width *= 2) {
        const int used = shelfHeight(items, width);
        if (used < 0) {
            continue;
        }
        const int height = nextPowerOfTwo(std::max(used, 1));
        if (height > kMaxSide) {
            continue;
        }
        const long long area = static_cast<long long>(width) * height;
        // Ties go to the squarer sheet.
        if (bestArea < 0 || area < bestArea ||
            (area == bestArea && std::max(width, height) < std::max(bestWidth, bestHeight))) {
            bestArea = area;
            bestWidth = width;
            bestHeight = height;
        }
    }
    if (bestArea < 0) {
        return false;
    }
    // Every trial overwrote x and y, so the winning width is laid out once more.
    shelfHeight(items, bestWidth);
    sheetWidth = bestWidth;
    sheetHeight = bestHeight;
    return true;
}

Image SheetPacker::compose(const std::vector<Item>& items, const std::map<std::string, Image>& pictures, int sheetWidth,
                           int sheetHeight) {
    Image texture(sheetWidth, sheetHeight);
    for (const Item& item : items) {
        const auto picture = pictures.find(item.name);
        if (picture == pictures.end()) {
            continue;
        }
        texture.copyFrom(picture->second, item.x, item.y);
        // Runs after the copy because it repeats the pixels just placed.
        texture.extrudeEdges(item.x, item.y, item.width, item.height, kBleed);
    }
    return texture;
}

} // namespace content
