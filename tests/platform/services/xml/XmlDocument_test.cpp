/*
 * Checks the XML reader through its public values: parse gives either a document or an error text,
 * and elements are then walked from the root. The first tests cover reading and the lifetime of
 * elements, the table covers malformed input, and the rest cover the limits on bytes and depth,
 * undeclared expansion, a fixture file and two byte-level cases. Callers are expected to test the
 * document before they use it, as the tests here do.
 */
#include "platform/services/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace services::xml {
namespace {

TEST(XmlDocument, ReadsElementsAttributesAndChildrenInOrder) {
    const auto result = XmlDocument::parse(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Config>\n"
        "  <!-- a comment -->\n"
        "  <IDs NativePopupCount=\"2\" Package1=\"http://h/x/a.b.png\" DN=\"\" UR='single &amp; quoted'/>\n"
        "  <Other>text<![CDATA[ and <cdata>]]></Other>\n"
        "  <IDs NativePopupCount=\"0\"/>\n"
        "</Config>");
    ASSERT_TRUE(result.document.has_value()) << result.error;
    EXPECT_EQ(result.error, "");
    const XmlElement root = result.document->root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.name(), "Config");

    const auto children = root.children();
    // The comment and the line breaks between the elements do not count as children.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].name(), "IDs");
    EXPECT_EQ(children[1].name(), "Other");
    EXPECT_EQ(children[2].name(), "IDs");
    // Plain text and the CDATA section are joined into one string, and the markup inside CDATA
    // stays text.
    EXPECT_EQ(children[1].text(), "text and <cdata>");

    const auto ids = root.children("IDs");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].attribute("NativePopupCount"), "2");
    EXPECT_EQ(ids[0].attribute("Package1"), "http://h/x/a.b.png");
    EXPECT_EQ(ids[0].attribute("UR"), "single & quoted");
    EXPECT_TRUE(ids[0].hasAttribute("DN"));
    EXPECT_EQ(ids[0].attribute("DN"), "");  // present but empty is not absent
    EXPECT_FALSE(ids[0].hasAttribute("AUR"));
    EXPECT_EQ(ids[0].attribute("AUR"), std::nullopt);
    EXPECT_EQ(ids[0].attribute("nativepopupcount"), std::nullopt);  // names are case-sensitive
    // This name is four bytes long with a zero in the middle. A lookup that stopped at the zero
    // would find "DN" and wrongly return its empty value.
    EXPECT_EQ(ids[0].attribute(std::string_view("DN\0x", 4)), std::nullopt);
    EXPECT_EQ(ids[1].attribute("NativePopupCount"), "0");

    const auto attributes = ids[0].attributes();
    // The empty DN is counted as well, and the list follows the order in the source.
    ASSERT_EQ(attributes.size(), 4u);
    EXPECT_EQ(attributes[0].first, "NativePopupCount");
    EXPECT_EQ(attributes[3].first, "UR");
}

// The result and its document are gone when the inner scope ends, so the copied element has to
// keep the parsed tree alive by itself.
TEST(XmlDocument, ElementOutlivesItsDocumentValue) {
    XmlElement kept;
    {
        auto result = XmlDocument::parse("<r><IDs a=\"1\"/></r>");
        ASSERT_TRUE(result.document);
        kept = result.document->root();
    }
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept.children("IDs").size(), 1u);
    EXPECT_EQ(kept.children("IDs")[0].attribute("a"), "1");
}

// A default-made element has no tree behind it. It tests false, and its accessors give empty
// values, so a caller may chain them without a check at each step.
TEST(XmlDocument, EmptyElementGivesNothing) {
    const XmlElement none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.name(), "");
    EXPECT_FALSE(none.hasAttribute("a"));
    EXPECT_TRUE(none.children().empty());
    EXPECT_EQ(none.text(), "");
}

struct FailureCase {
    const char* name;
    std::string text;
    std::string error;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class XmlParseFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(XmlParseFailure, GivesTheParsersMessage) {
    const auto result = XmlDocument::parse(GetParam().text);
    EXPECT_FALSE(result.document.has_value());
    EXPECT_EQ(result.error, GetParam().error);
}

// The full message is compared, not just the failure. "unterminatedComment" has a complete root
// element first, so trailing markup is parsed too and not skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlParseFailure,
    ::testing::Values(FailureCase{"empty", "", "No document element found"},
                      FailureCase{"whiteSpace", " \n", "No document element found"},
                      FailureCase{"textOnly", "not xml", "No document element found"},
                      FailureCase{"unclosed", "<a>", "Start-end tags mismatch"},
                      FailureCase{"mismatch", "<a></b>", "Start-end tags mismatch"},
                      FailureCase{"badAttribute", "<a b=c/>", "Error parsing element attribute"},
                      FailureCase{"badName", "<1a/>", "Could not determine tag type"},
                      FailureCase{"unterminatedComment", "<a/><!-- x", "Error parsing comment"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlDocument, RefusesInputOverTheSizeCapBeforeParsing) {
    XmlLimits limits;
    // The first text is 17 bytes, one over. With one digit fewer it is exactly 16 and is accepted,
    // so the limit itself is allowed.
    limits.maxBytes = 16;
    const auto result = XmlDocument::parse("<r a=\"12345678\"/>", limits);
    EXPECT_FALSE(result.document.has_value());
    EXPECT_EQ(result.error, "Document too large (17 bytes, limit 16)");
    EXPECT_TRUE(XmlDocument::parse("<r a=\"1234567\"/>", limits).document.has_value());
}

// Gives depth elements one inside the other: nested(2) is <e><e></e></e>. Each level costs 7
// bytes.
std::string nested(std::size_t depth) {
    std::string s;
    for (std::size_t i = 0; i < depth; ++i) {
        s += "<e>";
    }
    for (std::size_t i = 0; i < depth; ++i) {
        s += "</e>";
    }
    return s;
}

TEST(XmlDocument, DepthCapCountsTheRootAsOne) {
    XmlLimits limits;
    limits.maxDepth = 5;
    // Five levels reach the limit and pass; the sixth is refused.
    EXPECT_TRUE(XmlDocument::parse(nested(5), limits).document.has_value());
    const auto deep = XmlDocument::parse(nested(6), limits);
    EXPECT_FALSE(deep.document.has_value());
    EXPECT_EQ(deep.error, "Elements nested too deeply (limit 5)");
    // Width does not count.
    EXPECT_TRUE(XmlDocument::parse("<r><a/><a/><a/><a/><a/><a/><a/><a/></r>", limits).document.has_value());
}

// 140000 levels make 980000 bytes. The error names the depth and not the size, which shows that
// the text got past the size check and was stopped by the default depth limit.
TEST(XmlDocument, HugeNestingWithinTheSizeCapIsRefusedSafely) {
    // About the deepest tree that fits under the default size cap.
    const auto result = XmlDocument::parse(nested(140000));
    EXPECT_FALSE(result.document.has_value());
    EXPECT_EQ(result.error, "Elements nested too deeply (limit 64)");
}

TEST(XmlDocument, DoesNotExpandDeclaredEntities) {
    const auto result = XmlDocument::parse(
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><r v=\"&b;\"/>");
    ASSERT_TRUE(result.document.has_value()) << result.error;
    // Expanding b would give five times ten letters. The reference stays as written, so nested
    // declarations cannot blow up a small document, while built-in ones such as &amp; are still
    // resolved.
    EXPECT_EQ(result.document->root().attribute("v"), "&b;");
}

TEST(XmlDocument, ParsesTheFiveKilobyteFixture) {
    // Binary mode hands the parser the bytes as they are stored.
    std::ifstream in(std::string(TWINFORM_SHARED_FIXTURES_DIR) + "/cipher/xml5k.plain", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream s;
    s << in.rdbuf();
    const auto result = XmlDocument::parse(s.str());
    ASSERT_TRUE(result.document.has_value()) << result.error;
    const XmlElement root = result.document->root();
    EXPECT_EQ(root.name(), "catalog");
    EXPECT_EQ(root.attribute("version"), "3");
    // Stops here when there is no item, since the next line indexes the first one.
    ASSERT_FALSE(root.children("item").empty());
    EXPECT_EQ(root.children("item")[0].children("name")[0].text(), "Item number 1 & friends");
}

}  // namespace
}  // namespace services::xml

namespace services::xml {
namespace {

TEST(XmlDocument, SkipsAUtf8ByteOrderMark) {
    // The mark is three bytes that are not markup, so the parser has to step over them to find the
    // root.
    const auto result = XmlDocument::parse("\xef\xbb\xbf<r a=\"1\"/>");
    ASSERT_TRUE(result.document.has_value()) << result.error;
    EXPECT_EQ(result.document->root().name(), "r");
}

TEST(XmlDocument, ANulByteInsideMarkupIsAParseFailure) {
    // The length of 12 is explicit because a view made from the bare literal would end at the zero
    // byte, and the test would then cover a cut-off tag.
    const auto result = XmlDocument::parse(std::string_view("<r a='x\0y'/>", 12));
    EXPECT_FALSE(result.document.has_value());
    EXPECT_EQ(result.error, "Error parsing element attribute");
}

}  // namespace
}  // namespace services::xml
