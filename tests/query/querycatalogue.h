/*
 * Fills a database with a small fixed catalogue for the query tests and keeps the ids of the rows
 * they refer to. A test builds it on a connection whose tables already exist and calls fill once;
 * until then the ids are 0. The rows go in from the top down, since works, recordings and links
 * are built from the ids of rows inserted before them. Some links point at ids without a row on
 * purpose, so the tables must accept such links.
 */
#pragma once

#include "platform/database/connection.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vl::test {

// A small catalogue for the query lists: names with accents, quotes, "<" and "&", NULL columns, recordings
// without label, support or source, and rows that point at cards that are gone.
struct QueryCatalogue
{
    // Keeps a reference, so the connection has to outlive this object.
    explicit QueryCatalogue(Connection &c) : cn(c) {}

    // Inserts one row and returns its id. Columns and values must match in number and order,
    // because each column gets one "?". Two columns give "INSERT INTO PfrOnRec (RecID,PfrID)
    // VALUES (?,?)". Table and column names go into the text as they stand, so they must be plain
    // names; the values are bound, which lets O'Brien through with its quote.
    qint32 ins(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        cn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
        // Read straight after the insert, as the next one would change it.
        return static_cast<qint32>(cn.lastInsertId());
    }

    // mediaFolder: where the one media file that exists is written.
    void fill(const QString &mediaFolder)
    {
        // Labels, sources and genres come first: the works and recordings below store their ids.
        decca = ins(QStringLiteral("Labels"), {QStringLiteral("LabelName")}, {QStringLiteral("Decca")});
        erato = ins(QStringLiteral("Labels"), {QStringLiteral("LabelName")}, {QStringLiteral("Erato <&>")});
        studio = ins(QStringLiteral("Sources"), {QStringLiteral("SourceType")}, {QStringLiteral("Studio")});
        opera = ins(QStringLiteral("Genres"), {QStringLiteral("GenreName")}, {QStringLiteral("Opera")});
        chamber = ins(QStringLiteral("Genres"), {QStringLiteral("GenreName")}, {QStringLiteral("Chamber")});
        // This column list serves the four composers, so their values must keep its order.
        // QVariant() leaves a column NULL.
        const QStringList cps{QStringLiteral("CpsLname"), QStringLiteral("CpsFname"), QStringLiteral("CpsY"),
                              QStringLiteral("CatAcr")};
        brahms = ins(
            QStringLiteral("Cps"), cps,
            {QStringLiteral("Brahms"), QStringLiteral("Johannes"), QStringLiteral("1833-1897"), QStringLiteral("Op.")});
        dvorak = ins(QStringLiteral("Cps"), cps,
                     {QStringLiteral("Dvořák"), QStringLiteral("Antonín"), QStringLiteral("1841-1904"), QVariant()});
        mozart =
            ins(QStringLiteral("Cps"), cps, {QStringLiteral("Mozart"), QString(), QVariant(), QStringLiteral("K")});
        // No other row refers to this composer, so he has neither works nor recordings and shows
        // how a query treats a person without links.
        obrien =
            ins(QStringLiteral("Cps"), cps, {QStringLiteral("O'Brien"), QStringLiteral("Pat"), QVariant(), QVariant()});
        const QStringList pfr{QStringLiteral("PfrLname"), QStringLiteral("PfrFname"), QStringLiteral("PfrB"),
                              QStringLiteral("PfrD")};
        // PfrD is NULL here but "-" for Kremer, so queries meet both forms.
        argerich = ins(QStringLiteral("Pfr"), pfr,
                       {QStringLiteral("Argerich"), QStringLiteral("Martha"), QStringLiteral("1941"), QVariant()});
        kremer = ins(QStringLiteral("Pfr"), pfr,
                     {QStringLiteral("Kremer"), QStringLiteral("Gidon"), QStringLiteral("1947"), QStringLiteral("-")});
        solo = ins(QStringLiteral("Pfr"), pfr, {QStringLiteral("Solo"), QString(), QVariant(), QVariant()});

        const QStringList work{QStringLiteral("CpsID"),        QStringLiteral("CompTitle"), QStringLiteral("CompNbr"),
                               QStringLiteral("InCollection"), QStringLiteral("GenreID"),   QStringLiteral("Pers"),
                               QStringLiteral("KeyID")};
        // The four works give InCollection the values 1, NULL, 0 and 1, which tells a NULL apart
        // from a plain 0.
        sonata = ins(QStringLiteral("Compositions"), work,
                     {brahms, QStringLiteral("Sonata"), QStringLiteral("3"), 1, chamber, 0, 2});
        // The number is passed as text, and as text "10" sorts before the sonata's "3".
        quartet = ins(QStringLiteral("Compositions"), work,
                      {brahms, QStringLiteral("Quartet"), QStringLiteral("10"), QVariant(), chamber, 0, 0});
        rusalka =
            ins(QStringLiteral("Compositions"), work, {dvorak, QStringLiteral("Rusalka"), QString(), 0, opera, 1, 1});
        figaro = ins(QStringLiteral("Compositions"), work,
                     {mozart, QStringLiteral("Figaro"), QStringLiteral("492"), 1, opera, 1, 1});
        // A personage belongs to one work. This one bears the same name as its opera, so a query
        // that mixes up the two columns may not show it by the name alone.
        nymph = ins(QStringLiteral("Personages"), {QStringLiteral("CompID"), QStringLiteral("PersonageName")},
                    {rusalka, QStringLiteral("Rusalka")});
        // Neither personage of Figaro has a performer in the rows below, unlike the one of
        // Rusalka.
        susanna = ins(QStringLiteral("Personages"), {QStringLiteral("CompID"), QStringLiteral("PersonageName")},
                      {figaro, QStringLiteral("Susanna")});
        ins(QStringLiteral("Personages"), {QStringLiteral("CompID"), QStringLiteral("PersonageName")},
            {figaro, QStringLiteral("Count")});

        const QStringList rec{QStringLiteral("RecTitle"), QStringLiteral("LabelID"), QStringLiteral("SupportID"),
                              QStringLiteral("SourceID"), QStringLiteral("ProdNbr"), QStringLiteral("Rating")};
        sonatas = ins(
            QStringLiteral("Rec"), rec,
            {QStringLiteral("Brahms Sonatas"), decca, 1, studio, QStringLiteral("400 111"), QStringLiteral("Good")});
        // The title carries "&" and "<", and so does its label, for output that has to escape
        // them. Support, source, number and rating are all NULL.
        operaRec = ins(QStringLiteral("Rec"), rec,
                       {QStringLiteral("Dvořák & <Opera>"), erato, QVariant(), QVariant(), QVariant(), QVariant()});
        // Has no composer, performer, work or track: a query that joins through those tables would
        // lose it.
        emptyRec = ins(QStringLiteral("Rec"), rec,
                       {QStringLiteral("Empty Disc"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        // Has a support but no source, whereas the sonatas have both.
        live = ins(QStringLiteral("Rec"), rec,
                   {QStringLiteral("Mozart Live"), decca, 1, QVariant(), QStringLiteral("400 222"), QVariant()});

        // The live recording lists two composers, although the only work placed on it below is
        // Mozart's. The link to Brahms therefore stands without a work of his.
        for (auto [r, c] : {std::pair{sonatas, brahms}, {operaRec, dvorak}, {live, mozart}, {live, brahms}})
            ins(QStringLiteral("CpsOnRec"), {QStringLiteral("RecID"), QStringLiteral("CpsID")}, {r, c});
        // Kremer's second recording is gone; his third still counts.
        for (auto [r, p] : {std::pair{sonatas, argerich},
                            {sonatas, kremer},
                            {9999, kremer},
                            {operaRec, solo},
                            {operaRec, 8888},
                            {operaRec, kremer}})
            ins(QStringLiteral("PfrOnRec"), {QStringLiteral("RecID"), QStringLiteral("PfrID")}, {r, p});
        // CompOnRec places a work on a recording. Its own id, not the work's, is what the
        // performers are attached to further down.
        const QStringList cor{QStringLiteral("CompID"), QStringLiteral("RecID"), QStringLiteral("CpsID"),
                              QStringLiteral("Pos"), QStringLiteral("ExtraitName")};
        // Goes in first but has Pos 10, while the sonata has Pos 2. Sorting by number gives
        // sonata, quartet; insertion order and sorting as text ("10" before "2") both give the
        // reverse.
        quartetOnSonatas = ins(QStringLiteral("CompOnRec"), cor, {quartet, sonatas, brahms, 10, QVariant()});
        sonataOnSonatas = ins(QStringLiteral("CompOnRec"), cor, {sonata, sonatas, brahms, 2, QStringLiteral("Adagio")});
        rusalkaOnOpera = ins(QStringLiteral("CompOnRec"), cor, {rusalka, operaRec, dvorak, 1, QVariant()});
        figaroOnLive = ins(QStringLiteral("CompOnRec"), cor, {figaro, live, mozart, 1, QVariant()});
        // PersonageID is 0 where a performer has no role, as in the chamber works.
        const QStringList corp{QStringLiteral("CompOnRecID"), QStringLiteral("PfrID"), QStringLiteral("PersonageID")};
        ins(QStringLiteral("CompOnRecPfr"), corp, {sonataOnSonatas, argerich, 0});
        ins(QStringLiteral("CompOnRecPfr"), corp, {sonataOnSonatas, kremer, 0});
        ins(QStringLiteral("CompOnRecPfr"), corp, {quartetOnSonatas, kremer, 0});
        // Two performers share one role in the same work, so a query listing roles meets it twice.
        ins(QStringLiteral("CompOnRecPfr"), corp, {rusalkaOnOpera, solo, nymph});
        ins(QStringLiteral("CompOnRecPfr"), corp, {rusalkaOnOpera, kremer, nymph});
        const QStringList track{QStringLiteral("RecID"), QStringLiteral("Disc"), QStringLiteral("TrackNbr"),
                                QStringLiteral("TrackName"), QStringLiteral("TrackLen")};
        // Only this recording has tracks. "Adagio" is both its second track and the ExtraitName of
        // the sonata above.
        ins(QStringLiteral("Tracks"), track, {sonatas, 1, 1, QStringLiteral("Allegro"), QStringLiteral("05:10")});
        ins(QStringLiteral("Tracks"), track, {sonatas, 1, 2, QStringLiteral("Adagio"), QStringLiteral("07:00")});

        // Composers are sorted in three steps: a class, the subcategories in it, and a join table
        // that puts composers into a subcategory.
        period = ins(QStringLiteral("CpsClass"), {QStringLiteral("CpsClassName")}, {QStringLiteral("Period")});
        romantic = ins(QStringLiteral("CpsSubCat"), {QStringLiteral("CpsSubCatName"), QStringLiteral("CpsClassID")},
                       {QStringLiteral("Romantic"), period});
        // A subcategory that no composer is put in; its id is not kept because no later row needs
        // it.
        ins(QStringLiteral("CpsSubCat"), {QStringLiteral("CpsSubCatName"), QStringLiteral("CpsClassID")},
            {QStringLiteral("Baroque"), period});
        // Mozart and O'Brien stay outside any subcategory.
        for (qint32 c : {brahms, dvorak})
            ins(QStringLiteral("CpsSubCatJoin"), {QStringLiteral("CpsSubCatID"), QStringLiteral("CpsID")},
                {romantic, c});
        // The same three steps for the user's own items.
        events = ins(QStringLiteral("UserDefClass"), {QStringLiteral("UserDefClassName")}, {QStringLiteral("Events")});
        liveSub = ins(QStringLiteral("UserDefSubCat"),
                      {QStringLiteral("UserDefSubCatName"), QStringLiteral("UserDefClassID")},
                      {QStringLiteral("Live"), events});
        concert = ins(QStringLiteral("UserDef"), {QStringLiteral("UserDefTitle")}, {QStringLiteral("Concert 1999")});
        // In no subcategory, but reached through the last relation below.
        plain = ins(QStringLiteral("UserDef"), {QStringLiteral("UserDefTitle")}, {QStringLiteral("Plain item")});
        ins(QStringLiteral("UserDefSubCatJoin"), {QStringLiteral("UserDefSubCatID"), QStringLiteral("UserDefID")},
            {liveSub, concert});
        // ItemID means nothing without ItemType, which says whose id it is: the same number can
        // occur in Pfr and in Rec.
        const QStringList rel{QStringLiteral("UserDefID"), QStringLiteral("ItemID"), QStringLiteral("ItemType")};
        ins(QStringLiteral("Relations"), rel, {concert, brahms, QStringLiteral("Cps")});
        // No performer with this id is inserted here, so the relation leads nowhere; the next one
        // leads to a performer who exists.
        ins(QStringLiteral("Relations"), rel, {concert, 8888, QStringLiteral("Pfr")});
        ins(QStringLiteral("Relations"), rel, {concert, kremer, QStringLiteral("Pfr")});
        ins(QStringLiteral("Relations"), rel, {concert, sonatas, QStringLiteral("Rec")});
        // An item related to another item of the user's, not to a card of the catalogue.
        ins(QStringLiteral("Relations"), rel, {concert, plain, QStringLiteral("UserDef")});

        // Opening a file for writing does not create its folder, so the folder is made first.
        QDir().mkpath(mediaFolder);
        QFile f(mediaFolder + QStringLiteral("/theme.mp3"));
        // If the file cannot be written, filling goes on, and the media row below then names a
        // file that is not there.
        if (f.open(QIODevice::WriteOnly))
            f.write("ID3");
        const QStringList media{QStringLiteral("RelatedID"), QStringLiteral("RelatedCat"), QStringLiteral("MediaTitle"),
                                QStringLiteral("MediaFile"), QStringLiteral("MediaFolder")};
        // Folder and name together lead to the file just written.
        themeMedia =
            ins(QStringLiteral("Media"), media,
                {brahms, QStringLiteral("Cps"), QStringLiteral("Theme"), QStringLiteral("theme.mp3"), mediaFolder});
        // A Windows path with a backslash and a drive letter, for which no file is written. Both
        // media belong to Brahms, so one composer has a medium of each sort.
        windowsMedia = ins(QStringLiteral("Media"), media,
                           {brahms, QStringLiteral("Cps"), QStringLiteral("Old"), QStringLiteral("a.mp3"),
                            QStringLiteral("C:\\Music")});
    }

    Connection &cn;
    // The ids below are 0 until fill has run, and links such as PersonageID use 0 for "none"; a
    // test that reads them too early asks for nothing.
    qint32 decca = 0, erato = 0, studio = 0, opera = 0, chamber = 0;
    qint32 brahms = 0, dvorak = 0, mozart = 0, obrien = 0;
    qint32 argerich = 0, kremer = 0, solo = 0;
    qint32 sonata = 0, quartet = 0, rusalka = 0, figaro = 0, nymph = 0, susanna = 0;
    qint32 sonatas = 0, operaRec = 0, emptyRec = 0, live = 0;
    // Ids of CompOnRec rows, one for each work on a recording; not to be mixed up with the ids of
    // the works or recordings themselves.
    qint32 quartetOnSonatas = 0, sonataOnSonatas = 0, rusalkaOnOpera = 0, figaroOnLive = 0;
    qint32 period = 0, romantic = 0, events = 0, liveSub = 0, concert = 0, plain = 0;
    qint32 themeMedia = 0, windowsMedia = 0;
};

} // namespace vl::test
