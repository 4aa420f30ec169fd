#include "platform/rtf_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "temp_folder.h"

namespace motavia::rtf {
namespace {

namespace fs = std::filesystem;
using motavia::testing::TempFolder;

// A one-paragraph RTF file.
void writeRtf(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "{\\rtf1\\ansi " << text << "\\par}";
}

std::string textOf(const std::shared_ptr<const Document>& document) {
    return document ? document->plainText() : "<none>";
}

// A modification time long past, as shipped files have.
const fs::file_time_type kLongAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);

// Makes `folder` the current directory while it lives.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : m_previous(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(m_previous); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path m_previous;
};

TEST(RtfCache, KeepsTheParsedFileWhileItIsUnchanged) {
    TempFolder folder;
    const fs::path file = folder / "Règle1.rtf";
    struct Case {
        const char* name;
        bool old;  // written long ago, or just now
    };
    for (const Case& c : {Case{"written just now", false}, Case{"written long ago", true}}) {
        SCOPED_TRACE(c.name);
        DocumentCache cache;
        writeRtf(file, "Un");
        if (c.old) fs::last_write_time(file, kLongAgo);
        const auto first = cache.load(file);
        EXPECT_EQ(textOf(first), "Un");
        EXPECT_EQ(cache.load(file), first);
        // The same file by a relative name is the same entry.
        const InFolder inFolder(folder.path());
        EXPECT_EQ(cache.load("Règle1.rtf"), first);
        EXPECT_EQ(cache.size(), 1U);
    }
}

TEST(RtfCache, ParsesAgainAFileChangedOnDisk) {
    struct Case {
        const char* name;
        std::string second;  // written over "Un"
        bool old;            // both versions carry times long past, a second apart
        bool sameDocument;
    };
    const Case cases[] = {
        {"longer, at once", "Trois", false, false},
        {"same size, at once", "Du", false, false},
        {"same size, another time long ago", "Du", true, false},
        {"the same bytes written again at once", "Un", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "liste.rtf";
        DocumentCache cache;
        writeRtf(file, "Un");
        if (c.old) fs::last_write_time(file, kLongAgo);
        const auto first = cache.load(file);
        writeRtf(file, c.second);
        if (c.old) fs::last_write_time(file, kLongAgo + std::chrono::seconds(1));
        const auto second = cache.load(file);
        EXPECT_EQ(textOf(second), c.second);
        EXPECT_EQ(second == first, c.sameDocument);
        EXPECT_EQ(textOf(first), "Un");  // a document in use is never changed under its user
    }
}

TEST(RtfCache, GivesNothingForMissingOrOddFiles) {
    TempFolder folder;
    fs::create_directory(folder / "dossier.rtf");
    DocumentCache cache;
    EXPECT_EQ(cache.load(folder / "absent.rtf"), nullptr);
    EXPECT_EQ(cache.load(folder / "dossier.rtf"), nullptr);
    EXPECT_EQ(cache.load(fs::path()), nullptr);

    // A file removed after it was read is not shown from memory.
    const fs::path file = folder / "Règle2.rtf";
    writeRtf(file, "Deux");
    ASSERT_EQ(textOf(cache.load(file)), "Deux");
    fs::remove(file);
    EXPECT_EQ(cache.load(file), nullptr);
    EXPECT_EQ(cache.size(), 0U);

    // Bytes that are not RTF give an empty document, not nothing.
    {
        std::ofstream out(folder / "texte.rtf", std::ios::binary);
        out << "pas du RTF";
    }
    const auto plain = cache.load(folder / "texte.rtf");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->plainText(), "");

    // A page of gigabytes (damaged or planted; sparse here) is not read at all.
    const fs::path huge = folder / "ConsDéb.rtf";
    writeRtf(huge, "Consigne");
    fs::resize_file(huge, 6ULL << 30);
    EXPECT_EQ(cache.load(huge), nullptr);
}

TEST(RtfCache, DropsTheLeastRecentlyUsedWhenFull) {
    TempFolder folder;
    DocumentCache cache(3);
    const auto path = [&folder](const char* name) { return folder / (std::string(name) + ".rtf"); };
    for (const char* name : {"a", "b", "c", "d"}) writeRtf(path(name), name);
    const auto a = cache.load(path("a"));
    const auto b = cache.load(path("b"));
    const auto c = cache.load(path("c"));
    EXPECT_EQ(cache.load(path("a")), a);  // a becomes the most recently used
    cache.load(path("d"));                // b goes
    EXPECT_EQ(cache.size(), 3U);
    EXPECT_EQ(cache.load(path("a")), a);
    EXPECT_EQ(cache.load(path("c")), c);
    const auto bAgain = cache.load(path("b"));
    EXPECT_NE(bAgain, b);
    EXPECT_EQ(textOf(bAgain), "b");
}

TEST(RtfCache, TellsTheSameNameInTwoFoldersApart) {
    TempFolder first;
    TempFolder second;
    writeRtf(first / "Règle1.rtf", "Premier");
    writeRtf(second / "Règle1.rtf", "Second");
    DocumentCache cache;
    for (int round = 0; round < 2; ++round) {
        {
            const InFolder in(first.path());
            EXPECT_EQ(textOf(cache.load("Règle1.rtf")), "Premier");
        }
        const InFolder in(second.path());
        EXPECT_EQ(textOf(cache.load("Règle1.rtf")), "Second");
    }
}

}  // namespace
}  // namespace motavia::rtf
