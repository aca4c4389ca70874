#pragma once

#include "planning/Objective.h"
#include "planning/ObjectiveLibrary.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class ImageButton;
class PlanFile;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMimeData;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The action plan window: up to three phases, each a date range with five blocks that take measures
// from the objectives library. A measure is dragged from its category onto a phase; a click on a filled
// block counts the measure over the phase's dates and shows the result beside the threshold set for
// that block. Plans are saved to and loaded from plan files (obj*.zqg). The window never writes to the
// database.
class frmActionPlan : public QWidget {
    Q_OBJECT
public:
    explicit frmActionPlan(QWidget* owner = nullptr);
    ~frmActionPlan() override;

    static constexpr int kPhases = 3;
    static constexpr int kBlocksPerPhase = 5;
    static constexpr int kBlocks = kPhases * kBlocksPerPhase;
    static constexpr int kCategories = 4;
    // The data of a dragged measure: the objectName of the control the drag started from, which decides
    // the category.
    static inline const QString kMeasureMimeType = QStringLiteral("application/x-zarqen-plan-measure");

    // ---- Controls ---------------------------------------------------------------------------------
    QComboBox* cmbPhases;
    QLineEdit* txtObjzqg;
    QPushButton* cmdBrowse;
    ImageButton* cmdClear1;
    ImageButton* cmdSavePlan1;
    std::array<QGroupBox*, kPhases> frmeTimeFrame;
    std::array<QLabel*, kBlocks> imgTM;
    std::array<QLineEdit*, kPhases> txtResult;
    std::array<QLineEdit*, kPhases> txtObjective; // threshold boxes
    std::array<QLineEdit*, kPhases> txtSD;        // name boxes
    std::array<QDateEdit*, kPhases> dtpStart;
    std::array<QDateEdit*, kPhases> dtpEnd;
    std::array<QProgressBar*, kPhases> pbar;
    // Per category, in library order: research, generation, interaction, conversion.
    std::array<QGroupBox*, kCategories> categoryFrame;
    std::array<QListWidget*, kCategories> categoryList;
    std::array<QPlainTextEdit*, kCategories> categoryMethod;
    std::array<QLabel*, kCategories> categoryIcon;

    // ---- State ------------------------------------------------------------------------------------
    // The library position of the item last clicked in each category's list; 0 until a click.
    std::array<int, kCategories> categorySelected{};
    // Filled blocks of each phase; blocks fill from the phase's first on.
    std::array<int, kPhases> phaseBlockCount{};
    // The block last clicked or last filled by a drop.
    int selectedBlock = 0;
    // The phase count last chosen (or loaded); what a saved plan holds.
    int phaseCount() const { return m_phaseCount; }

    // The block's objective; a slot read while empty gets a new, empty one.
    Objective& blockObjective(int block);
    bool hasObjective(int block) const { return m_blocks[block].has_value(); }
    // A block is filled while it shows a category's picture; the picture's key, empty for none.
    QString blockPicture(int block) const { return m_pictures[block]; }
    bool blockFilled(int block) const { return !m_pictures[block].isEmpty(); }

    // ---- Operations -------------------------------------------------------------------------------
    void paintBlocks();
    void pbarSet();
    void highlightLVW(const QString& category, const QString& name);
    void loadObjectives();
    int findObjectiveIndex(const QString& name, const QString& category) const;
    const Objective* getLibraryObjective(const QString& name, const QString& category) const;
    void loadPlanFile(const QString& path);
    void savePlanFile();
    const ObjectiveLibrary& library() const { return m_library; }

    // The user's actions, as the controls run them.
    void phaseCountChosen(const QString& text);                  // cmbPhases
    void dateChanged(int phase, bool endDate);                   // a date picker
    void categoryListClick(int category, QListWidgetItem* item); // lvwResearch and the others
    bool dropOnBlock(int block, const QMimeData* data);          // a drag entering imgTM(block)
    void evaluateBlock(int block);                               // click on imgTM(block)
    void deleteBlock(int block);                                 // double click on imgTM(block)
    void thresholdTyped(int phase);                              // key up in txtObjective(phase)
    void clearPlan();                                            // cmdClear1
    void browse();                                               // cmdBrowse

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopLine();
    void buildPhase(int phase);
    void buildCategory(int category);
    void setPhaseCount(int count);
    void setBlockPicture(int block, const QString& key);
    void releaseBlock(int block);
    // Sets a date picker without running the date step.
    void setDate(QDateEdit* picker, const QDate& date);
    void startDrag(int category, QWidget* source);
    // The category whose list or icon has this objectName; -1 for none.
    int categoryOfSource(const QString& sourceName) const;
    void showLibrary();
    // The plan file dialog; empty text when it is cancelled.
    QString askPlanFile(bool save);

    ObjectiveLibrary m_library;
    std::array<std::optional<Objective>, kBlocks> m_blocks;
    std::array<QString, kBlocks> m_pictures;
    int m_phaseCount = 1;
    bool m_settingDates = false;
    bool m_dragging = false;
    bool m_afterDoubleClick = false;
    // The data of the last drag that dropped; a drag drops once however often it enters a block.
    QPointer<const QMimeData> m_dropped;
};
