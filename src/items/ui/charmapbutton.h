#pragma once

#include <QPushButton>

namespace vl {

// The link-style "Special characters" button of the editors ("cmdChar"): blue text beside the Charmap icon;
// it opens the character map.
class CharMapButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CharMapButton(QWidget *parent);
};

} // namespace vl
