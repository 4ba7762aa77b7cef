#pragma once

#include <QString>

namespace vl {
class Connection;
}

namespace vl::bench {

struct GeneratorCounts
{
    int composers = 10000;
    int performers = 20000;
    int recordings = 50000;
    int tracks = 600000;
    int works = 100000;
    // One more composer and one more performer, on this many recordings each (the first ones).
    int prolificRecordings = 5000;
    unsigned seed = 1;
    // When set, half of the media rows point at small files written under this folder; the others at a
    // folder that does not exist.
    QString mediaFolder;
};

// Ids of the extra composer and performer; 0 when the counts make none.
int prolificComposerId(const GeneratorCounts &counts);
int prolificPerformerId(const GeneratorCounts &counts);

// Fills a new catalogue with a collection of the given size: people, works, recordings with their
// contents, tracks and disc ids, attachments, categories and relations in proportion.
void generateCatalogue(Connection &cn, const GeneratorCounts &counts);
// Creates a catalogue at the path with the program folder's key names, opens it on cn and fills it.
void openGeneratedCatalogue(Connection &cn, const QString &path, const GeneratorCounts &counts);

// The catalogue of the benchmarks that can run on a larger one (the main window's, the list report's):
// VL_BENCH_CATALOGUE names a catalogue vlgencat wrote, opened in place (those benchmarks only read it);
// otherwise one is generated at path with the default counts times VL_BENCH_SCALE (1 when unset).
void openSizedCatalogue(Connection &cn, const QString &path);

} // namespace vl::bench
