#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vl {

// The import wizard's first step: the data type, the mapping of the file's columns to its fields, the source
// file and its delimiter.
class ImportSourceStep : public QWidget
{
    Q_OBJECT
public:
    explicit ImportSourceStep(QWidget *parent);

    // The data type chosen (ImportTipo), 0 before any.
    qint16 tipo() const { return m_tipo; }
    // The data type's fields and their widths.
    const QStringList &fields() const { return m_fields; }
    const QList<qint16> &maxLens() const { return m_maxLens; }
    // A saved work list (.amwl) is read instead of a text file.
    bool worklistMode() const { return m_worklistMode; }
    const QString &sourcePath() const { return m_sourcePath; }
    QString fileText() const;
    // For each column of the file, the index of the field it carries.
    QList<int> mappedColumns() const;
    bool tabDelimited() const;
    QString delimiter() const;
    // A type, a source and, when custom, a usable delimiter: the step is done.
    bool isComplete() const;

    void setSourceFile(const QString &path);
    void clearSource();
    void ResetDelimiterControls();

signals:
    // What isComplete() weighs may have changed.
    void changed();

private:
    void dataTypeChosen(int index);
    void worklistClicked(bool ticked);
    void cmdListAdd();
    void cmdListRem();
    void MoveMappedField(int direction);
    void ChooseSourceFile();
    void fileTextChanged();
    void delimiterOptionClicked(int index);

    qint16 m_tipo = 0;
    QStringList m_fields;
    QList<qint16> m_maxLens;
    bool m_worklistMode = false;
    QString m_sourcePath;

    QComboBox *m_ic1;
    QCheckBox *m_checkAllmusic;
    QListWidget *m_lv1;
    QListWidget *m_lv2;
    QPushButton *m_listAdd, *m_listRem, *m_up, *m_down;
    QLineEdit *m_txtFile;
    QPushButton *m_cmdFile, *m_cmdNotepad, *m_cmdBreakUp;
    QLabel *m_lblDelimiter;
    QRadioButton *m_optTab, *m_optCustom;
    QLineEdit *m_txtDelimiter;
};

} // namespace vl
