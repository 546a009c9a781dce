// Routes and workspaces, share-card blending.

#include <gtest/gtest.h>

#include <vector>

#include "vilo-services/catalogue/share_card.h"
#include "vilo-services/lib/routes.h"

namespace vilo::services {
namespace {

TEST(Routes, SplitsAreaAndPathByteForByte) {
    const struct {
        std::string_view text;
        std::optional<AppRoute> route;
    } cases[] = {
        {"vilo://pos/receipts/", AppRoute{"pos", "receipts/"}},
        {"vilo://adm/devices", AppRoute{"adm", "devices"}},
        {"vilo://inv/items?id=01ARZ3NDEK", AppRoute{"inv", "items?id=01ARZ3NDEK"}},
        {"vilo://rep/report/x/y?a=1", AppRoute{"rep", "report/x/y?a=1"}},
        {"vilo://", AppRoute{"", ""}},
        {"vilo://sal", AppRoute{"sal", ""}},
        {"VILO://pos/x", std::nullopt},
        {"vilo:/pos/x", std::nullopt},
        {" vilo://pos", std::nullopt},
        {"vilo:/", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_app_route(c.text), c.route) << c.text;
    }
}

TEST(Routes, AreaAndWorkspaceLookupsAreNotInverse) {
    EXPECT_EQ(area_workspace("crm"), "customers");
    EXPECT_EQ(area_workspace("cat"), "sales");
    EXPECT_EQ(area_workspace("adm"), "admin");
    EXPECT_EQ(workspace_area("customers"), "cus");
    EXPECT_EQ(workspace_area("sales"), "sal");
    for (std::string_view none : {"sales", "shl", "sys", "POS", "", "pos "}) {
        EXPECT_EQ(area_workspace(none), std::nullopt) << none;
    }
    for (std::string_view none : {"sal", "crm", "Admin"}) {
        EXPECT_EQ(workspace_area(none), std::nullopt) << none;
    }
}

class ShareCardBlend : public ::testing::Test {
  protected:
    std::vector<std::uint8_t> canvas = std::vector<std::uint8_t>(1080 * 1080 * 3, 0);
    std::uint8_t& at(int x, int y, int c) { return canvas[3 * (x + y * 1080) + c]; }
};

TEST_F(ShareCardBlend, BlendsInWholeNumbers) {
    const struct {
        std::uint8_t under;
        std::uint32_t colour;
        std::uint8_t result;
    } cases[] = {
        {0, 0x80FFFFFF, 128}, {255, 0x80000000, 127}, {255, 0x01000000, 254},
        {77, 0x00FFFFFF, 77}, {77, 0xFF102030, 0x10},
    };
    for (const auto& c : cases) {
        at(5, 5, 0) = c.under;
        catalogue::blend_text_rect({canvas, 5, 5}, 0, 0, 1, 1, c.colour);
        EXPECT_EQ(at(5, 5, 0), c.result) << std::hex << c.colour;
    }
}

TEST_F(ShareCardBlend, ClipsOnEverySide) {
    catalogue::blend_text_rect({canvas, -10, 0}, 7, 0, 5, 1, 0xFFFFFFFF);  // x0 + x = -3
    EXPECT_EQ(at(0, 0, 0), 255);
    EXPECT_EQ(at(1, 0, 2), 255);
    EXPECT_EQ(at(2, 0, 0), 0);
    catalogue::blend_text_rect({canvas, 0, 1080}, 0, 0, 10, 10, 0xFFFFFFFF);
    catalogue::blend_text_rect({canvas, 1075, 1078}, 0, 0, 100, 100, 0xFF0000FF);
    EXPECT_EQ(at(1079, 1079, 2), 255);
    EXPECT_EQ(at(1074, 1079, 2), 0);
    catalogue::blend_text_rect({canvas, INT32_MAX, INT32_MIN}, INT32_MAX, INT32_MIN, UINT32_MAX,
                               UINT32_MAX, 0xFFFFFFFF);
    std::size_t lit = 0;
    for (std::uint8_t b : canvas) {
        lit += b != 0;
    }
    EXPECT_EQ(lit, 2u * 3 + 5u * 2);
}

}  // namespace
}  // namespace vilo::services
