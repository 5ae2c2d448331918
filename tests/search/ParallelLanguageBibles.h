// Parallel Bible files in other languages, made up for the tests: every
// line is the built-in verse under the file's book name, except a few verses
// given in the file's language. One in Latin letters with accents, the same
// decomposed (NFD), and one in Hebrew letters with vowel points, read right
// to left.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "settings/ParallelBible.h"

namespace quillmere::langtest {

enum class Language { Spanish, SpanishDecomposed, Hebrew };

// The index of the verse "Book c:v".
inline VerseIndex IndexOf(std::string_view reference) {
    const std::string prefix = std::string(reference) + " ";
    const VerseRange book = BookVerseRange(reference.substr(0, reference.rfind(' ')));
    for (VerseIndex v = book.first; v < book.end; ++v) {
        if (VerseTable[v].starts_with(prefix)) return v;
    }
    return -1;
}

// Accented letters as a base letter and a combining mark.
inline std::string Decomposed(std::string_view text) {
    static const std::pair<std::string_view, std::string_view> marks[] = {
        {"\xC3\xA1", "a\xCC\x81"}, {"\xC3\xA9", "e\xCC\x81"}, {"\xC3\xAD", "i\xCC\x81"},
        {"\xC3\xB3", "o\xCC\x81"}, {"\xC3\xB1", "n\xCC\x83"}, {"\xC3\x89", "E\xCC\x81"},
    };
    std::string out(text);
    for (const auto& [composed, decomposed] : marks) {
        for (std::size_t p = out.find(composed); p != std::string::npos; p = out.find(composed, p)) {
            out.replace(p, composed.size(), decomposed);
            p += decomposed.size();
        }
    }
    return out;
}

inline std::string BookNameIn(Language language, int book) {
    static const std::map<int, std::string> spanish = {
        {0, "Génesis"}, {1, "Éxodo"}, {10, "1 Reyes"}, {18, "Salmos"}, {19, "Proverbios"},
        {41, "Lucas"},  {42, "Juan"}, {43, "Hechos"},  {64, "Jud"},    {65, "Apocalipsis"},
    };
    static const std::map<int, std::string> hebrew = {
        {0, "בְּרֵאשִׁית"}, {42, "יוֹחָנָן"}, {43, "מַעֲשֵׂי הַשְּׁלִיחִים"},
    };
    const auto& names = language == Language::Hebrew ? hebrew : spanish;
    const auto it = names.find(book);
    const std::string name = it != names.end() ? it->second : "Libro " + std::to_string(book + 1);
    return language == Language::SpanishDecomposed ? Decomposed(name) : name;
}

// The verses given in the file's language, by built-in reference.
inline std::map<std::string, std::string> VersesIn(Language language) {
    if (language == Language::Hebrew) {
        return {{"John 3:16", "כִּי־כָכָה אָהַב הָאֱלֹהִים אֶת־הָעוֹלָם עַד־אֲשֶׁר נָתַן אֶת־בְּנוֹ אֶת־יְחִידוֹ"},
                {"Genesis 1:1", "בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם וְאֵת הָאָרֶץ׃"}};
    }
    std::map<std::string, std::string> verses = {
        {"Genesis 1:1", "En el principio creó Dios los cielos y la tierra."},
        {"Genesis 1:2", "Y la tierra estaba desordenada y vacía, y las tinieblas estaban sobre la haz del abismo, "
                        "y el Espíritu de Dios se movía sobre la haz de las aguas."},
        {"John 3:16", "Porque de tal manera amó Dios al mundo, que ha dado á su Hijo unigénito, para que todo "
                      "aquel que en él cree, no se pierda, mas tenga vida eterna."},
        {"Luke 2:11", "Que os ha nacido hoy, en la ciudad de David, un Salvador, que es CRISTO el Señor."},
        {"Psalms 23:1", "Jehová es mi pastor; nada me faltará."},
    };
    if (language == Language::SpanishDecomposed) {
        for (auto& [reference, text] : verses) text = Decomposed(text);
    }
    return verses;
}

// Writes the file (LF lines) and returns its path; every test process
// writes files of its own (the tests run side by side).
inline std::string WriteLanguageBible(Language language) {
    const std::filesystem::path dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "parallel-languages";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / ("bible-" + std::to_string(getpid()) + "-" +
                                              std::to_string(static_cast<int>(language)) + ".qmpar");
    const auto verses = VersesIn(language);
    std::ofstream out(path, std::ios::binary);
    for (int b = 0; b < BookCount; ++b) {
        const std::string name = BookNameIn(language, b);
        for (VerseIndex v = BookFirstVerseTable[b]; v < BookFirstVerseTable[b + 1]; ++v) {
            const VerseAddress a = SplitVerseString(VerseTable[v]);
            const std::string reference =
                std::string(a.book) + " " + std::string(a.chapter) + ":" + std::string(a.verse);
            const auto own = verses.find(reference);
            out << name << ' ' << a.chapter << ':' << a.verse << ' '
                << (own != verses.end() ? own->second : std::string(a.text)) << '\n';
        }
    }
    return path.string();
}

// The file written and loaded.
inline void LoadLanguageBible(ParallelBible& parallelBible, Language language) {
    const std::string path = WriteLanguageBible(language);
    parallelBible.Load(path);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace quillmere::langtest
