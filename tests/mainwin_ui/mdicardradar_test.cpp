#include "mdicardtest.h"

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

// Reads the drives through the fake and notes the thread each read ran on.
class ThreadProbeCdRom : public ICdRom
{
public:
    explicit ThreadProbeCdRom(FakeCdRom &inner) : m_inner(inner) { setCdRom(this); }
    ~ThreadProbeCdRom() override { setCdRom(nullptr); }
    QList<CdRomDrive> drives() override { return m_inner.drives(); }
    std::optional<CdToc> readToc(const QString &drive) override
    {
        threads << QThread::currentThread();
        return m_inner.readToc(drive);
    }
    QList<QThread *> threads;

private:
    FakeCdRom &m_inner;
};

class RadarTest : public MdiCardTest
{
protected:
    void poll()
    {
        QSignalSpy done(frame->radar(), &DiscRadar::radarPollDone);
        frame->radar()->radarPollTick();
        ASSERT_TRUE(frame->radar()->radarPolling());
        ASSERT_TRUE(done.wait(5000));
    }
};

TEST_F(RadarTest, OpensTheCardOfAKnownDiscOnceWhileItStays)
{
    FakeCdRom drives;
    const CdToc bach = FakeCdRom::toc({150, 20000, 40000}, 60000);
    const CdToc unknown = FakeCdRom::toc({150, 30000}, 50000);
    drives.discs.insert(QStringLiteral("/dev/sr0"), bach);
    drives.discs.insert(QStringLiteral("/dev/sr1"), unknown);
    drives.discs.insert(QStringLiteral("/dev/sr2"), bach);
    ThreadProbeCdRom probe(drives);
    const QString bachId = GetDiscIdOfDrive(QStringLiteral("/dev/sr0"));
    ASSERT_FALSE(bachId.isEmpty());
    probe.threads.clear();
    drives.asked.clear();
    // One disc id on two recordings: the first row wins.
    cn.exec(QStringLiteral("INSERT INTO DiscIds (RecID, DiscNbr, DiscId) VALUES (5, 1, ?), (6, 1, ?)"),
            {bachId, bachId});
    drives.driveList = {{QStringLiteral("/dev/sr0"), QString(), QStringLiteral("Audio CD")},
                        {QStringLiteral("/dev/sr1"), QString(), QStringLiteral("audio cd")},
                        {QStringLiteral("/dev/sr2"), QStringLiteral("/media/data"), QStringLiteral("BACKUP")}};
    open();
    QAction *radar = action(QStringLiteral("Radar"));
    ASSERT_TRUE(radar);
    EXPECT_FALSE(frame->radar()->discTimer()->isActive());
    radar->trigger();
    EXPECT_TRUE(frame->radar()->radarOn());
    EXPECT_TRUE(frame->radar()->discTimer()->isActive());
    EXPECT_TRUE(frame->radar()->radarTimer()->isActive());

    poll();
    EXPECT_EQ(factory.opened, QStringList{u"5#Rec"_s});
    // The data disc is never read, and no read ran on the user-interface thread.
    EXPECT_FALSE(drives.asked.contains(QStringLiteral("/dev/sr2")));
    ASSERT_FALSE(probe.threads.isEmpty());
    for (QThread *t : probe.threads)
        EXPECT_NE(t, QApplication::instance()->thread());

    poll();
    EXPECT_EQ(factory.opened.size(), 1);
    // Out for a poll (unreadable), then back: opened again.
    drives.failNextReads = 2;
    poll();
    poll();
    EXPECT_EQ(factory.opened, (QStringList{u"5#Rec"_s, u"5#Rec"_s}));
    // Off and on again with the disc still in: opened again; the button shows its first frame once off.
    frame->radar()->radarAnimationTick();
    frame->radar()->radarAnimationTick();
    radar->trigger();
    EXPECT_FALSE(frame->radar()->discTimer()->isActive());
    EXPECT_EQ(radar->icon().pixmap(16).toImage(),
              IconRegistry::icon(ImageList::ILRadar, QStringLiteral("Radar1")).pixmap(16).toImage());
    radar->trigger();
    poll();
    EXPECT_EQ(factory.opened.size(), 3);
}

TEST_F(RadarTest, NoDriveOrADriveGoneMidPollOpensNothing)
{
    FakeCdRom drives;
    open();
    frame->radar()->setRadarOn(true);
    poll();
    EXPECT_TRUE(factory.opened.isEmpty());
    // A listed drive that no longer answers.
    drives.driveList = {{QStringLiteral("/dev/sr0"), QString(), QStringLiteral("Audio CD")}};
    poll();
    EXPECT_TRUE(factory.opened.isEmpty());
    // Switched off while nothing polls: a tick does nothing.
    frame->radar()->setRadarOn(false);
    frame->radar()->radarPollTick();
    EXPECT_FALSE(frame->radar()->radarPolling());
}

} // namespace
} // namespace vl::test
