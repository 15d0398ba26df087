#pragma once

#include "setup/setuprecord.h"

#include <QStringList>
#include <QtGlobal>

// The main window's editor as plain data: which entry each list shows and
// which option is chosen, with load() doing what the window's update does
// (record to controls) and save() what its saveboxes does (controls to
// record). Tools that have no window use it to get the record exactly as the
// window would save or send it: list tokens the lists do not know fall back
// as the window's lists fall back, the kerf and the recirculations lose their
// outer blanks, and a list with nothing chosen saves what it saves.
//
//   RecordNormalizer editor(qmxtype, enable);   // a window fresh from start-up
//   editor.load(uploaded);                      // the upload's update
//   editor.load(fromFile);                      // "&Open..." (optional)
//   SetupRecord sent = uploaded; editor.save(sent); // saveboxes
class RecordNormalizer
{
public:
    // A window just started for a unit with these device type bits and this
    // kind of enable input: lists adapted to the unit, nothing chosen yet.
    RecordNormalizer(quint16 qmxtype, qint16 enable);

    // Record to controls (update).
    void load(const SetupRecord &record);
    // Controls to record (saveboxes). Fields no control holds are kept.
    void save(SetupRecord &record) const;

    // What a fresh window saves after showing `record`.
    static SetupRecord normalized(const SetupRecord &record, quint16 qmxtype, qint16 enable);

private:
    // A drop-down list: its entries and the chosen one (-1: none).
    struct List
    {
        QStringList entries;
        int current = -1;
        QString currentText() const;
        // Chooses `entry` when the list has it; otherwise keeps the choice.
        void select(long long entry);
    };

    bool has(int bit) const;
    void loadGeneral(const SetupRecord &r);
    void loadEnable(const QString &enableflag);
    void loadOptions(const SetupRecord &r);
    void saveGeneral(SetupRecord &r) const;
    void saveOptions(SetupRecord &r) const;
    static void loadNumber(List &list, const QString &value, double largest);
    static void loadMagnet(List &list, const QString &value);
    static QString trimBlanks(const QString &text);

    quint16 m_qmxtype;
    qint16 m_enable;
    SetupRecord m_boxes; // the texts of the text boxes
    List m_unit, m_enableList, m_remoteZero, m_zeroMode, m_limitNumber, m_analogType,
        m_displayMode, m_refmag, m_dispmag, m_gap, m_magnets;
    // Option groups: 0 or 1 chosen, -1 none yet.
    int m_dirNeg = -1;
    int m_bits24 = -1;
    int m_binary = -1;
    bool m_b21err = false;
    int m_indexZero = -1;
};
