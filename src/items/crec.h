#pragma once

#include <QString>

namespace vl {

class Connection;

// The header values of one recording, read with one query: title, production number, rating, notes and the
// names of its label, support and source. Writes nothing.
class CREC
{
public:
    explicit CREC(Connection &cn) : m_cn(cn) {}

    void setRecId(qint32 id) { m_recId = id; }

    QString Title() const { return m_title; }
    QString ProdNbr() const { return m_prodNbr; }
    QString Rating() const { return m_rating; }
    QString Notes() const { return m_notes; }
    QString SupportType() const { return m_supportType; }
    QString SupportIcon() const { return m_supportIcon; }
    QString SourceType() const { return m_sourceType; }
    QString LabelName() const { return m_labelName; }
    // Kept for callers of the old interface; nothing fills it.
    QString LabelFile() const { return {}; }

    // True when the recording exists and its values were loaded; database failures throw DbError.
    bool CaricaDati();

private:
    Connection &m_cn;
    qint32 m_recId = 0;
    QString m_title, m_prodNbr, m_rating, m_notes, m_supportType, m_supportIcon, m_sourceType, m_labelName;
};

} // namespace vl
