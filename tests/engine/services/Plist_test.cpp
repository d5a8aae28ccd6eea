/*
 * Tests plist::write and plist::read against each other, against Python's plistlib, and on
 * documents that must be refused with a reason. The round trip alone would miss a mistake that
 * writer and reader share, so plistlib also reads what write produces and writes what read takes
 * in. Those tests start python3 through the shell and need it installed.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "stage/FileUtils.h"
#include "support/ScratchDir.h"

namespace stage {
namespace {

using testing::ScratchDir;

// Runs Python's plistlib on a file and returns its contents as sorted JSON (or the error text).
std::string readWithPlistlib(const std::string& path) {
    // Sorted keys and unescaped non-ASCII text make the output comparable with a fixed string.
    // Error output is merged in, so a Python traceback shows up in the failed comparison.
    std::string cmd =
        "python3 -c 'import plistlib, json, sys; "
        "print(json.dumps(plistlib.load(open(sys.argv[1], \"rb\")), sort_keys=True, ensure_ascii=False))' " +
        path + " 2>&1";
    std::string out;
    // If the command cannot be started the result stays empty, which matches none of the expected
    // texts.
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Covers the values most easily lost in XML: markup characters, multi-byte text, outer spaces, an
// empty string and empty containers. The plistlib test spells out the same content as JSON, so a
// change here needs one there too.
ValueMap sampleBoard() {
    return ValueMap{
        {"isCanContinue", true},
        {"popData", ValueVector{10013, 1015, 101}},
        {"guanKa", 4},
        {"Score", 900},
        {"money", -50},
        {"ratio", 2.5},
        {"name", "<Tom & \"Jerry\"> 用户"},
        {"blank", ""},
        {"spaces", "  two  "},
        {"nested", ValueMap{{"off", false}, {"deeper", ValueMap{{"n", 1}}}, {"empty", ValueVector{}}}},
        {"emptyDict", ValueMap{}},
    };
}

TEST(Plist, WrittenDictionaryReadsBackUnchanged) {
    ValueMap dict = sampleBoard();
    std::string error;
    auto back = plist::read(plist::write(dict), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, dict);
}

TEST(Plist, OutputIsAStandardPropertyListThatPlistlibReads) {
    ScratchDir dir;
    std::string path = dir / "popData.plist";
    std::string xml = plist::write(sampleBoard());
    EXPECT_NE(xml.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos);
    EXPECT_NE(xml.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
    EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
    dir.write("popData.plist", xml);
    // Keys are in code point order, so the capital S of "Score" sorts before "blank".
    EXPECT_EQ(
        readWithPlistlib(path),
        "{\"Score\": 900, \"blank\": \"\", \"emptyDict\": {}, \"guanKa\": 4, \"isCanContinue\": true, "
        "\"money\": -50, \"name\": \"<Tom & \\\"Jerry\\\"> 用户\", \"nested\": {\"deeper\": {\"n\": 1}, "
        "\"empty\": [], \"off\": false}, \"popData\": [10013, 1015, 101], \"ratio\": 2.5, \"spaces\": "
        "\"  two  \"}");
}

TEST(Plist, ControlCharactersAndBrokenUtf8StillGiveAReadableFile) {
    ScratchDir dir;
    // The literal is split because a hex escape swallows every hex digit after it: "\x02b" would
    // be the single byte 0x2b, and "\xffc" would not fit in a byte.
    std::string path = dir.write("odd.plist", plist::write({{"odd\x01key",
                                                             "a\x02"
                                                             "b\xff"
                                                             "c\tend"}}));
    // XML 1.0 does not allow the characters 1 and 2, and 0xff never occurs in UTF-8, so each turns
    // into one U+FFFD. A tab is allowed and stays.
    EXPECT_EQ(readWithPlistlib(path), "{\"odd\uFFFDkey\": \"a\uFFFDb\uFFFDc\\tend\"}");
}

TEST(Plist, ReadsWhatPlistlibWrites) {
    ScratchDir dir;
    std::string path = dir / "py.plist";
    // dumps writes XML by default, with indentation between the elements, so read must skip that
    // whitespace and turn the escaped ampersand back into "x&y".
    std::string cmd = "python3 -c 'import plistlib; open(\"" + path +
                      "\", \"wb\").write(plistlib.dumps({\"a\": [1, 2], \"b\": {\"c\": True}, \"d\": 1.5, "
                      "\"e\": \"x&y\"}))'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto back = plist::read(testing::readFile(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back,
              (ValueMap{{"a", ValueVector{1, 2}}, {"b", ValueMap{{"c", true}}}, {"d", 1.5}, {"e", "x&y"}}));
}

// The result is well formed at any depth: 2 gives two opening tags followed by two closing ones.
// In the case below only the depth of 500 can be the reason for refusal.
std::string nestedArrays(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return s;
}

TEST(Plist, BadDocumentsAreRefusedWithAReason) {
    const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // Several cases catch a lenient number parser: "12abc" would pass as 12 if trailing text were
    // ignored, and 4294967296 is 2 to the 32nd, which cut to 32 bits would pass as 0.
    struct Case {
        const char* what;
        std::string xml;
    } cases[] = {
        {"empty", ""},
        {"not XML", "hello, world"},
        {"truncated", head + "<dict><key>a</key><integer>1</inte"},
        {"wrong root", "<?xml version=\"1.0\"?><dict><key>a</key><true/></dict>"},
        {"no dict", head + "<array/></plist>"},
        {"key without value", head + "<dict><key>a</key></dict></plist>"},
        {"value without key", head + "<dict><integer>1</integer></dict></plist>"},
        {"integer that is text", head + "<dict><key>a</key><integer>12abc</integer></dict></plist>"},
        {"integer too large", head + "<dict><key>a</key><integer>4294967296</integer></dict></plist>"},
        {"empty integer", head + "<dict><key>a</key><integer/></dict></plist>"},
        {"real that is text", head + "<dict><key>a</key><real>fast</real></dict></plist>"},
        {"unsupported element", head + "<dict><key>a</key><data>AAAA</data></dict></plist>"},
        {"nested too deeply", head + "<dict><key>a</key>" + nestedArrays(500) + "</dict></plist>"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a reason left by an earlier case cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(plist::read(c.xml, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Plist, ToleratesWhitespaceAndSignsAroundNumbers) {
    // The last integer is the lowest 32-bit value. Its magnitude, 2147483648, does not fit a
    // signed 32-bit integer, so the sign must be taken into account before the range is checked.
    // The document also has no XML declaration and no version attribute, and is still accepted.
    auto back = plist::read(
        "<plist><dict>\n  <key>a</key> <integer> +7 </integer>\n <key>b</key><real>-1e3</real>"
        "<key>c</key><integer>-2147483648</integer></dict></plist>");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (ValueMap{{"a", 7}, {"b", -1000.0}, {"c", INT32_MIN}}));
}

}  // namespace
}  // namespace stage
