#include "attachmentscardtest.h"

#include "core/globals.h"

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

// Pictures of a card's media and web panels over a generated catalogue, for a look by hand:
//   VL_SCREENSHOT_CATALOGUE=<catalogue written by vlgencat> test_attachments_ui --gtest_filter='*Generated*'
class GeneratedCatalogueShots : public AttachmentsCardTest
{};

TEST_F(GeneratedCatalogueShots, MediaAndWebPanels)
{
    const QString path = qEnvironmentVariable("VL_SCREENSHOT_CATALOGUE");
    if (path.isEmpty())
        GTEST_SKIP() << "VL_SCREENSHOT_CATALOGUE names no generated catalogue";
    Connection generated;
    generated.open(path);
    Cn = &generated;
    main.area = QSize(1100, 650);
    area.resize(1100, 650);
    if (frmItem *card = openPanel(1, QStringLiteral("Rec"), CardCommand::LoadMedia)) {
        selectRows(lv(*card, QStringLiteral("LV5")), {1});
        snapshot(*card, u"generated-media.png"_s);
        close(card);
    }
    if (frmItem *card = openPanel(1, QStringLiteral("Cps"), CardCommand::LoadWeb)) {
        snapshot(*card, u"generated-web.png"_s);
        close(card);
    }
    Cn = &cn;
}

} // namespace
} // namespace vl::test
