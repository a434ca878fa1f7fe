// docs/processor-protocol.md against the code: its layout table is the settings
// table's, and every example frame in it is one.
//
// VQ_UPDATE_DOCS=1 writes the settings table into the document instead of
// comparing, after a change of the table.
#include "Processor_Frame.h"
#include "Settings_Doc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const std::string kDocument = std::string(DOCS_DIR) + "/processor-protocol.md";
// The generated table sits between these two markers. Text outside them is never touched by an
// update.
const std::string kBegin = "<!-- settings-table -->\n";
const std::string kEnd = "<!-- /settings-table -->";

std::string ReadDocument() {
    std::ifstream in(kDocument);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProtocolDocument, CarriesTheSettingsTable) {
    std::string text = ReadDocument();
    const std::size_t begin = text.find(kBegin), end = text.find(kEnd);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // from points just past the opening marker's line, so everything up to the closing marker is
    // what gets replaced or compared.
    const std::size_t from = begin + kBegin.size();
    const std::string table = SettingsLayoutTable();
    // std::getenv only tests presence, so any value of VQ_UPDATE_DOCS, even 0, turns on writing.
    // The document is read again afterwards, so an update run also checks what it wrote.
    if (std::getenv("VQ_UPDATE_DOCS")) {
        text.replace(from, end - from, table);
        std::ofstream(kDocument) << text;
    }
    EXPECT_EQ(ReadDocument().substr(from, end - from), table)
        << "the settings table changed: run this test with VQ_UPDATE_DOCS=1 to write it into " << kDocument;
}

TEST(ProtocolDocument, EveryExampleIsAFrame) {
    std::istringstream lines(ReadDocument());
    int examples = 0;
    for (std::string line; std::getline(lines, line);) {
        // Example frames are lines starting with an arrow and a space. The hex bytes follow the
        // first space.
        if (line.rfind("→ ", 0) != 0 && line.rfind("← ", 0) != 0) continue;
        const bool damaged = line.find("(check byte damaged)") != std::string::npos;
        std::istringstream hex(line.substr(line.find(' ') + 1));
        std::vector<std::uint8_t> bytes;
        // Reading stops at the first token that is not two characters long, such as the start of
        // the damaged-check note. A two-character token that is not hex makes std::stoi throw.
        for (std::string pair; hex >> pair && pair.size() == 2 && pair != "(c";) {
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
        }
        Frame frame;
        EXPECT_EQ(DecodeFrame(bytes, frame), damaged ? FrameCheck::BadChecksum : FrameCheck::Whole) << line;
        ++examples;
    }
    // At least 25 examples must be found, so changing the arrow markers cannot make the test pass
    // by matching nothing.
    EXPECT_GE(examples, 25);
}

}  // namespace
