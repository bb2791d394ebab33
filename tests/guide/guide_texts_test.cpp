// The guide's texts in the language sources: the keys the guide names for a direction are there
// in both languages, both languages carry the same texts, and a text keeps its placeholders
// ("%1", "%2" ...) in translation, so the program fills in the same things in either.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "guide/screw_difference.h"
#include "language/language_document.h"

namespace zk::guide {
namespace {

using Texts = std::map<std::string, std::string>;  // control -> caption or hint

Texts guideTexts(const std::string& language) {
    std::ifstream file(std::string(ZK_LANGUAGE_SOURCES) + "/" + language + "/53-guide.lang");
    std::stringstream text;
    text << file.rdbuf();
    const language::Document document = language::parseDocument(text.str());
    EXPECT_EQ(document.skippedLines, 0u) << language;
    Texts texts;
    for (const language::Entry& e : document.entries)
        texts[e.control + "." + language::propertyPath(e.property)] = e.value;
    return texts;
}

std::multiset<std::string> placeholdersIn(const std::string& text) {
    std::multiset<std::string> found;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
        if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9')
            found.insert(text.substr(at, 2));
    return found;
}

TEST(GuideTexts, BothLanguagesCarryTheSameTextsWithTheSamePlaceholders) {
    const Texts german = guideTexts("German");
    const Texts english = guideTexts("English");
    ASSERT_FALSE(german.empty());
    const auto hasText = [](const Texts& texts, const std::string& key) {
        const auto found = texts.find(key);
        return found != texts.end() && !found->second.empty();
    };
    for (const Direction d : {Direction::Lower, Direction::Hold, Direction::Raise}) {
        const std::string key = std::string(directionTextKey(d)) + ".Caption";
        EXPECT_TRUE(hasText(german, key)) << key;
        EXPECT_TRUE(hasText(english, key)) << key;
    }
    for (const auto& [key, text] : german) {
        ASSERT_TRUE(english.contains(key)) << key << " has no English text";
        EXPECT_EQ(placeholdersIn(text), placeholdersIn(english.at(key))) << key;
    }
    for (const auto& [key, text] : english) EXPECT_TRUE(german.contains(key)) << key;
}

}  // namespace
}  // namespace zk::guide
