// The SVG rasteriser the game uses (nanosvg, inside SDL2_image, on the desktop
// and in the browser) reads unitless coordinates of a bounding-box gradient as
// pixels, so x2="1" spreads the whole gradient over one pixel and the shape
// comes out flat. Gradients in the art give their coordinates in percent, or
// say gradientUnits="userSpaceOnUse".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What is wrong with the gradients in `svg`: one line per coordinate that
// nanosvg would misread; empty when none is.
std::vector<std::string> FlatGradientCoordinates(const std::string& svg) {
    std::vector<std::string> faults;
    static const std::regex tag(R"(<(linearGradient|radialGradient)\b[^>]*>)");
    static const std::regex coordinate(R"(\s(x1|y1|x2|y2|cx|cy|r|fx|fy)\s*=\s*["']([^"']*)["'])");
    for (auto t = std::sregex_iterator(svg.begin(), svg.end(), tag); t != std::sregex_iterator(); ++t) {
        const std::string element = t->str();
        if (element.find("userSpaceOnUse") != std::string::npos) continue;
        for (auto c = std::sregex_iterator(element.begin(), element.end(), coordinate); c != std::sregex_iterator();
             ++c) {
            const std::string value = (*c)[2].str();
            if (value.empty() || value.back() != '%') faults.push_back((*c)[1].str() + "=\"" + value + "\"");
        }
    }
    return faults;
}

}  // namespace

TEST(ArtGradientsTest, TellsFlatCoordinatesFromGoodOnes) {
    struct Case {
        const char* svg;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {R"(<linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">)", {}},
        {R"(<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)", {"x1=\"0\"", "y1=\"0\"", "x2=\"0\"", "y2=\"1\""}},
        {R"(<radialGradient id="g" cx="0.5" cy="50%" r='0.5'>)", {"cx=\"0.5\"", "r=\"0.5\""}},
        {R"(<linearGradient gradientUnits="userSpaceOnUse" x1="0" y1="10" x2="0" y2="90">)", {}},
        {R"(<linearGradient id="g">)", {}},  // the default runs left to right across the shape
        {R"(<rect x1="0" width="5"/>)", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FlatGradientCoordinates(c.svg), c.faults) << c.svg;
}

TEST(ArtGradientsTest, NoPictureOfTheGameHasAFlatGradient) {
    int pictures = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(SNACK_SOURCE_DIR "/assets")) {
        if (e.path().extension() != ".svg") continue;
        ++pictures;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& fault : FlatGradientCoordinates(text.str()))
            ADD_FAILURE() << e.path().string() << ": gradient with " << fault
                          << " is drawn flat; use percent or gradientUnits=\"userSpaceOnUse\"";
    }
    EXPECT_GT(pictures, 0) << "no SVG found under " SNACK_SOURCE_DIR "/assets";
}
