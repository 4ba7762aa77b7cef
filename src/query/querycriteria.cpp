/*
 * Holds the queries on offer as one table and fills in their subtitles. Every entry has a key, a
 * text, an icon and a shape; those below the roots add a value list, headers, a title and subtitle
 * templates, and those of the Value shape also a function that loads the result. The table is
 * built once, shared by all callers and searched by key. Loaders get the connection as an
 * argument, so building the table needs no database.
 */
#include "query/querycriteria.h"

#include "query/queryresults.h"

namespace vl {

namespace {

// The caller names the first column; the other six are the same for every list made here. A column
// added here therefore changes the lists to choose from and the results alike.
QStringList recordingColumns(const QString &first)
{
    return {first,
            QStringLiteral("Label"),
            QStringLiteral("Prod. Nbr"),
            QStringLiteral("Support"),
            QStringLiteral("Source"),
            QStringLiteral("Rating"),
            QStringLiteral("Notes")};
}

// Writes the table in sections, each opened by its root and followed by its criteria. Entries
// stand in the order in which they are appended, which is not that of the keys: "37a#C" comes
// before "31#C", and the section "10#R" before "6#R". A new entry needs a key that is not in use,
// as the lookup stops at the first match.
QList<QueryCriterion> buildCriteria()
{
    // Icon names and header lists that several entries use are made once. Qt's strings and lists
    // share their data when copied, so the entries cost little.
    const QString c = QStringLiteral("c"), p = QStringLiteral("p"), rec = QStringLiteral("Recordings");
    const QStringList composers{QStringLiteral("Composer"), QStringLiteral("Born / Dead")};
    const QStringList performers{QStringLiteral("Performer"), QStringLiteral("Born / Dead")};
    const QStringList recordings = recordingColumns(QStringLiteral("Recording"));
    // Differs from recordings in the first header only. It heads the values to choose from in
    // "13#C", "24#C" and "83#C".
    const QStringList titled = recordingColumns(QStringLiteral("Title"));
    const QStringList categories{QStringLiteral("Category"), QStringLiteral("Sub-category")};
    // The item comes first, then its classes from the narrower to the wider. The fields of "43#C"
    // follow this order: T is the item, S1 the sub-category, S2 the category.
    const QStringList customs{QStringLiteral("Custom"), QStringLiteral("Sub-category"), QStringLiteral("Category")};
    const QStringList media{QStringLiteral("Media title"), QStringLiteral("File name"),   QStringLiteral("Size"),
                            QStringLiteral("Type"),        QStringLiteral("Volume name"), QStringLiteral("Location")};
    const QStringList label{QStringLiteral("Label")};
    // Result columns of "52#C" and "54#C" as they are, and of "53#C" with "Pos" in front, which
    // makes eight. The other criteria on works bring lists of their own.
    const QStringList workColumns{
        QStringLiteral("Composer"),  QStringLiteral("Born / Dead"), QStringLiteral("Title"), QStringLiteral("Opus"),
        QStringLiteral("Sub title"), QStringLiteral("Main work"),   QStringLiteral("Year")};

    // Stops after the shape: a section heading has no value list, title or loader to give.
    auto root = [](const char *key, const char *text, const QString &icon) {
        return QueryCriterion{QString::fromLatin1(key), QString::fromLatin1(text), icon, CriterionShape::Root};
    };
    // For criteria that need no chosen value. The value list with its headers is all they show, so
    // they carry neither result headers nor a loader, and their one subtitle is a fixed text.
    auto direct = [](const char *key, const char *text, const QString &icon, ValueList list, const QStringList &headers,
                     const char *title, const char *line) {
        // The values go by position, and the {} holds the place of the result headers.
        // Neighbouring members of the same type, such as key and text, would change places without
        // a compile error if their order in QueryCriterion changed.
        return QueryCriterion{
            QString::fromLatin1(key),   QString::fromLatin1(text),  icon, CriterionShape::Direct, list, headers, {},
            QString::fromLatin1(title), {QString::fromLatin1(line)}};
    };
    // For criteria that start from a chosen value. They need two sets of columns: headers for the
    // values to choose from, results for the rows that load returns. The loaders below capture
    // nothing; connection and value reach them with the call.
    auto value = [](const char *key, const char *text, const QString &icon, ValueList list, const QStringList &headers,
                    const QStringList &results, const char *title, const QStringList &lines, ResultLoader load) {
        return QueryCriterion{QString::fromLatin1(key),
                              QString::fromLatin1(text),
                              icon,
                              CriterionShape::Value,
                              list,
                              headers,
                              results,
                              QString::fromLatin1(title),
                              lines,
                              load};
    };
    // Makes a template that ends in one field: line("Label: ", "T") gives "Label: {T}". The
    // declared return type has the text built here, even where Qt's operator+ yields only an
    // expression that refers to its temporary parts.
    auto line = [](const char *prefix, const char *field) -> QString {
        return QString::fromLatin1(prefix) + QLatin1Char('{') + QLatin1String(field) + QLatin1Char('}');
    };
    // For values that are a category with its sub-category, in the order of the categories
    // headers. Each entry that uses these lines also hands both v.id and v.subId to its loader.
    const QStringList classLines{line("Category: ", "T"), line("Sub-category: ", "S1")};

    QList<QueryCriterion> t;
    // "11#C" is the one entry here that narrows by two ids; the other loaders take v.id alone. The
    // key "10#C" differs from the "10#R" of the tracks only in its last letter, so keys must be
    // compared whole and not by their number.
    t << root("1#R", "Composers", c)
      << direct("10#C", "All", c, ValueList::Composers, composers, "All composers", "Composers")
      << value("11#C", "Classified by", QStringLiteral("Class"), ValueList::CpsCategories, categories, composers,
               "Composers by classification", classLines,
               [](Connection &cn, const QueryValue &v) { return LoadCpsByClass(cn, v.id, v.subId); })
      << value("12#C", "Performed by", p, ValueList::Performers, performers,
               {QStringLiteral("Composer"), QStringLiteral("Born / Dead"), QStringLiteral("Work"),
                QStringLiteral("Opus")},
               "Performances", {line("Performer: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadCpsByPfr(cn, v.id); })
      << value("13#C", "On recordings", rec, ValueList::Recordings, titled,
               {QStringLiteral("Position"), QStringLiteral("Composer"), QStringLiteral("Born / Dead"),
                QStringLiteral("Work"), QStringLiteral("Opus")},
               "Composers on recording", {line("Recording: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadCpsOnRec(cn, v.id); })
      << value("14#C", "On labels", QStringLiteral("Label"), ValueList::Labels, label,
               {QStringLiteral("Composer"), QStringLiteral("Born / Dead"), QStringLiteral("Recording"),
                QStringLiteral("Prod. Nbr"), QStringLiteral("Notes")},
               "Composers on label", {line("Label: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadCpsOnLabel(cn, v.id); });

    // "23#C" has performers on both sides, as the value to choose and as the result. "26#C" needs
    // three subtitle lines, and their fields run as its headers do: T for the personage, S1 for
    // the work, S2 for the composer. In "21#C" the sub-category id goes along with the category
    // id.
    t << root("2#R", "Performers", p)
      << direct("20#C", "All", p, ValueList::Performers, performers, "All performers", "Performers")
      << value("21#C", "Classified by", QStringLiteral("Class"), ValueList::PfrCategories, categories, performers,
               "Performers by classification", classLines,
               [](Connection &cn, const QueryValue &v) { return LoadPfrByClass(cn, v.id, v.subId); })
      << value("22#C", "Perform", c, ValueList::Composers, composers,
               {QStringLiteral("Performer"), QStringLiteral("Title"), QStringLiteral("Opus"),
                QStringLiteral("Sub title"), QStringLiteral("Main work"), QStringLiteral("Recording")},
               "Performers perform", {line("Composer: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadPfrByCps(cn, v.id); })
      << value("23#C", "Plays together", p, ValueList::Performers, performers,
               {QStringLiteral("Performer"), QStringLiteral("Recording")}, "Performer plays together",
               {line("Performer: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadPfrTogether(cn, v.id); })
      << value("24#C", "On recordings", rec, ValueList::Recordings, titled,
               {QStringLiteral("Performer"), QStringLiteral("Composer"), QStringLiteral("Born / Dead"),
                QStringLiteral("Title"), QStringLiteral("Opus"), QStringLiteral("Sub title"),
                QStringLiteral("Main work")},
               "Performers on recording", {line("Recording: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadPfrOnRec(cn, v.id); })
      << value("25#C", "On labels", QStringLiteral("Label"), ValueList::Labels, label,
               {QStringLiteral("Performer"), QStringLiteral("Recording"), QStringLiteral("Prod. Nbr"),
                QStringLiteral("Support"), QStringLiteral("Source"), QStringLiteral("Rating"), QStringLiteral("Notes")},
               "Performers on label", {line("Label: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadPfrOnLabel(cn, v.id); })
      << value("26#C", "On personages", QStringLiteral("Pers"), ValueList::Personages,
               {QStringLiteral("Personage"), QStringLiteral("Work"), QStringLiteral("Composer")},
               {QStringLiteral("Performer"), QStringLiteral("Recording"), QStringLiteral("Label"),
                QStringLiteral("Prod. Nbr")},
               "Performers on personages", {line("Personage: ", "T"), line("Work: ", "S1"), line("Composer: ", "S2")},
               [](Connection &cn, const QueryValue &v) { return LoadPfrOnPersonage(cn, v.id); });

    // The four "Without" entries are direct: the restriction lies in the value list, such as
    // RecNoComposers, so there is nothing to choose and no loader to run. From "31#C" on, the
    // entries share the recordings columns as their result and differ in the value and the loader.
    // A change to recordingColumns() therefore reaches every result of this section.
    t << root("3#R", "Recordings", rec)
      << direct("30#C", "All", rec, ValueList::Recordings, recordings, "All Recordings", "Recordings")
      << direct("37a#C", "Without composers", QStringLiteral("NoCps"), ValueList::RecNoComposers, recordings,
                "Recordings without composers", "Recordings")
      << direct("37b#C", "Without performers", QStringLiteral("NoPfr"), ValueList::RecNoPerformers, recordings,
                "Recordings without performers", "Recordings")
      << direct("38#C", "Without works", QStringLiteral("NoComp"), ValueList::RecNoWorks, recordings,
                "Recordings without works", "Recordings")
      << direct("39#C", "Without tracks", QStringLiteral("NoTrack"), ValueList::RecNoTracks, recordings,
                "Recordings without tracks", "Recordings")
      << value("31#C", "Classified by", QStringLiteral("Class"), ValueList::RecCategories, categories, recordings,
               "Recordings by classification", classLines,
               [](Connection &cn, const QueryValue &v) { return LoadRecByClass(cn, v.id, v.subId); })
      << value("32#C", "By label", QStringLiteral("Label"), ValueList::Labels, label, recordings, "Recordings by label",
               {line("Label: ", "T")}, [](Connection &cn, const QueryValue &v) { return LoadRecByLabel(cn, v.id); })
      << value("33#C", "By composer", c, ValueList::Composers, composers, recordings, "Recordings by composer",
               {line("Composer: ", "T")}, [](Connection &cn, const QueryValue &v) { return LoadRecByCps(cn, v.id); })
      << value("34#C", "By performer", p, ValueList::Performers, performers, recordings, "Recordings by performer",
               {line("Performer: ", "T")}, [](Connection &cn, const QueryValue &v) { return LoadRecByPfr(cn, v.id); })
      << value("35#C", "By Support", QStringLiteral("Support"), ValueList::Supports, {QStringLiteral("Support")},
               recordings, "Recordings by support", {line("Support: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadRecBySupport(cn, v.id); })
      << value("36#C", "By Source", QStringLiteral("Source"), ValueList::Sources, {QStringLiteral("Source")},
               recordings, "Recordings by source", {line("Source: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadRecBySource(cn, v.id); });

    // "41#C" and "42#C" go by class at different depths. The first passes the category id alone
    // and shows the sub-category as a result column; the second passes both ids and leaves only
    // the item to show. "43#C" writes its lines from the widest class down to the item, S2, S1, T,
    // against the order of its headers.
    t << root("4#R", "Custom", QStringLiteral("User"))
      << direct("40#C", "All", QStringLiteral("User"), ValueList::CustomItems, customs, "All Custom", "Custom items")
      << value("41#C", "By class", QStringLiteral("Class"), ValueList::CustomCategories, {QStringLiteral("Category")},
               {QStringLiteral("Custom"), QStringLiteral("Sub-category")}, "Custom items by classification",
               {line("Category: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadUserDefByClass(cn, v.id); })
      << value("42#C", "By sub-cat", QStringLiteral("Class"), ValueList::UserDefCategories, categories,
               {QStringLiteral("Custom")}, "Custom items by sub-category", classLines,
               [](Connection &cn, const QueryValue &v) { return LoadUserDefBySubCat(cn, v.id, v.subId); })
      << value("43#C", "Relationships", QStringLiteral("Relations"), ValueList::CustomItems, customs,
               {QStringLiteral("Related with")}, "Custom item relationships",
               {line("Category: ", "S2"), line("Sub-category: ", "S1"), line("Custom item: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadUserDefRelations(cn, v.id); });

    // "51#C" and "55#C" offer the same composers and part only at the loader: seven columns about
    // the work in the first, fifteen in the second, most of them about the recording. There is no
    // direct entry here, so works are always reached through a chosen value. "56#C" puts the
    // composer last, where the shared work columns have it first.
    t << root("5#R", "Works", QStringLiteral("Comp"))
      << value("51#C", "By composer", c, ValueList::Composers, composers,
               {QStringLiteral("Title"), QStringLiteral("Opus"), QStringLiteral("Sub title"),
                QStringLiteral("Catalog Genre"), QStringLiteral("Main work"), QStringLiteral("Year"),
                QStringLiteral("In collection")},
               "Works by composer", {line("Composer: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadWorksByComposer(cn, v.id); })
      << value("55#C", "By composer (on rec)", c, ValueList::Composers, composers,
               {QStringLiteral("Title"), QStringLiteral("Opus"), QStringLiteral("Recording"), QStringLiteral("Support"),
                QStringLiteral("Label"), QStringLiteral("Prod. Nbr"), QStringLiteral("Rel date"),
                QStringLiteral("Units"), QStringLiteral("Spars"), QStringLiteral("Price"), QStringLiteral("Rating"),
                QStringLiteral("Notes"), QStringLiteral("Loc code"), QStringLiteral("Source"),
                QStringLiteral("Performers")},
               "Works by composer (on recordings)", {line("Composer: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadWorksOnRecordingsByComposer(cn, v.id); })
      << value("52#C", "By performer", p, ValueList::Performers, performers, workColumns, "Works by performer",
               {line("Performer: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadWorksByPerformer(cn, v.id); })
      << value("53#C", "By recording", rec, ValueList::Recordings, recordings,
               QStringList{QStringLiteral("Pos")} + workColumns, "Works by recording", {line("Recording: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadWorksByRecording(cn, v.id); })
      << value("54#C", "By genre", QStringLiteral("Genre"), ValueList::Genres, {QStringLiteral("Genre")}, workColumns,
               "Works by genre", {line("Genre: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadWorksByGenre(cn, v.id); })
      << value("56#C", "By key", QStringLiteral("Clef"), ValueList::Keys, {QStringLiteral("Key")},
               {QStringLiteral("Title"), QStringLiteral("Sub title"), QStringLiteral("Main work"),
                QStringLiteral("Year"), QStringLiteral("Composer")},
               "Works by key", {line("Key: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadWorksByKey(cn, v.id); });

    // The number 10 is in use twice: "10#R" opens this section, while "10#C" is the list of all
    // composers. The criterion below it is therefore found under "101#C".
    t << root("10#R", "Tracks", QStringLiteral("Track"))
      << value("101#C", "By recording", rec, ValueList::Recordings, recordings,
               {QStringLiteral("Nbr"), QStringLiteral("Title"), QStringLiteral("Length")}, "Tracks by recording",
               {line("Recording: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadTracksByRecording(cn, v.id); });

    // Only the whole list stands here. Criteria that start from a label are kept with what they
    // return: "14#C" with the composers, "25#C" with the performers, "32#C" with the recordings.
    t << root("6#R", "Labels", QStringLiteral("Label"))
      << direct("60#C", "All", QStringLiteral("Label"), ValueList::Labels, label, "All Labels", "Labels");

    // "70#C" shows the same value list, under the same header, that "54#C" offers to choose from.
    // "71#C" starts from a composer instead and has the genre as its first result column, before
    // those of the work.
    t << root("7#R", "Genres", QStringLiteral("Genre"))
      << direct("70#C", "All", QStringLiteral("Genre"), ValueList::Genres, {QStringLiteral("Genre")}, "All Genres",
                "Genres")
      << value("71#C", "By composer", c, ValueList::Composers, composers,
               {QStringLiteral("Genre"), QStringLiteral("Title"), QStringLiteral("Opus"), QStringLiteral("Sub title"),
                QStringLiteral("Main work"), QStringLiteral("Year"), QStringLiteral("In collection")},
               "Genres by composer", {line("Composer: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadGenresByComposer(cn, v.id); });

    // One loader serves all four value criteria, and its last argument says which kind of card
    // v.id belongs to. An id alone does not tell that, so the code has to agree with the value
    // list: "Cps" with Composers, "Pfr" with Performers, "Rec" with Recordings, "UserDef" with
    // CustomItems.
    t << root("8#R", "Media files", QStringLiteral("Media"))
      << direct("80#C", "All", QStringLiteral("Media"), ValueList::MediaFiles, media, "All Media files", "Media files")
      << value("81#C", "By composer", c, ValueList::Composers, composers, media, "Media files by composer",
               {line("Composer: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadMediaByCard(cn, v.id, QStringLiteral("Cps")); })
      << value("82#C", "By performer", p, ValueList::Performers, performers, media, "Media files by performer",
               {line("Performer: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadMediaByCard(cn, v.id, QStringLiteral("Pfr")); })
      << value("83#C", "By recording", rec, ValueList::Recordings, titled, media, "Media files by recording",
               {line("Recording: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadMediaByCard(cn, v.id, QStringLiteral("Rec")); })
      << value("84#C", "By custom", QStringLiteral("User"), ValueList::CustomItems, customs, media,
               "Media files by Custom", {line("Custom: ", "T")}, [](Connection &cn, const QueryValue &v) {
                   return LoadMediaByCard(cn, v.id, QStringLiteral("UserDef"));
               });

    // "91#C" is the counterpart of "26#C": from a performer to the personages rather than the
    // other way. "92#C" writes its template out, as line() can place only one field, at the end,
    // and this one holds two with brackets around the second.
    t << root("9#R", "Personages", QStringLiteral("Pers"))
      << direct("90#C", "All", QStringLiteral("Pers"), ValueList::Personages,
                {QStringLiteral("Name"), QStringLiteral("Work"), QStringLiteral("Composer")}, "All personages",
                "Personages")
      << value("91#C", "By performer", p, ValueList::Performers, performers,
               {QStringLiteral("Personage"), QStringLiteral("Work"), QStringLiteral("Composer"),
                QStringLiteral("Recording")},
               "Personages by performer", {line("Performer: ", "T")},
               [](Connection &cn, const QueryValue &v) { return LoadPersonagesByPerformer(cn, v.id); })
      << value("92#C", "By work", QStringLiteral("Comp"), ValueList::WorksWithPersonages,
               {QStringLiteral("Work"), QStringLiteral("Composer")}, {QStringLiteral("Personages")},
               "Personages by work", {QStringLiteral("Work: {T} ({S1})")},
               [](Connection &cn, const QueryValue &v) { return LoadPersonagesByWork(cn, v.id); });
    return t;
}

} // namespace

const QList<QueryCriterion> &QueryCriteria()
{
    // Built at the first call; should several threads arrive together, the language lets one build
    // and the others wait. As the list is const and lives as long as the program runs, references
    // and pointers into it stay valid.
    static const QList<QueryCriterion> table = buildCriteria();
    return table;
}

// The match is exact, with the letter behind "#" and its case. The result points into the shared
// table, so the caller does not own it, and it is null for an unknown key.
const QueryCriterion *FindCriterion(const QString &key)
{
    // c has to be a reference: the address of a copy would be invalid as soon as the loop moves
    // on.
    for (const QueryCriterion &c : QueryCriteria())
        if (c.key == key)
            return &c;
    return nullptr;
}

// Gives one line for each template, in the same order. For "92#C", "Aida" as t and "Verdi" as s1
// turn "Work: {T} ({S1})" into "Work: Aida (Verdi)". A template without fields, as the direct
// criteria have, comes out unchanged.
QStringList CriterionSubTitles(const QueryCriterion &c, const QString &t, const QString &s1, const QString &s2)
{
    // One pass, so that a text holding "{S1}" stays as it is.
    QStringList out;
    for (const QString &line : c.subTitles) {
        QString s;
        // The loop has no step of its own: a field moves i behind its closing brace, any other
        // character moves it by one.
        for (int i = 0; i < line.size();) {
            if (line.at(i) == QLatin1Char('{')) {
                const int end = line.indexOf(QLatin1Char('}'), i);
                // In "Work: {T}" the brace opens at 6 and closes at 8, so mid(7, 1) gives "T".
                // This relies on every "{" of a template having its "}".
                const QStringView field = QStringView(line).mid(i + 1, end - i - 1);
                // Every name but T and S1 counts as S2, so a further field needs a case of its own
                // here.
                s += field == u"T" ? t : field == u"S1" ? s1 : s2;
                i = end + 1;
                continue;
            }
            s += line.at(i++);
        }
        out << s;
    }
    return out;
}

} // namespace vl
