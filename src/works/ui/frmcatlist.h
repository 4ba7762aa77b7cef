#pragma once

#include "core/ui/placeddialog.h"

namespace vl {

class HeaderBand;
class ItemListView;

// The imported catalogue files, read only: composer, file name, date added.
class frmCatList : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmCatList(QWidget *owner = nullptr);

protected:
    void onLoad() override;

private:
    HeaderBand *m_band;
    ItemListView *m_lv;
};

void openCatList(QWidget *owner);

} // namespace vl
