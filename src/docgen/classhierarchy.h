// The inheritance relation of the classes that the class web describes, and
// the inheritance charts drawn from it.
//
// The web's update engine owns one `TClassHierarchy` per generation: it hands
// over every class of the DX stream with its bases (`AddClass`) and, at the
// end of the stream, asks for all chart output at once
// (`GenerateHierarchicalTrees`): a chart page "Hierarchy.htm" in every
// class's directory, a chart page per root of a class family and their index
// in "_Top-LevelCharts", the tiles of the charts (`TChartPainter`), and
// "Charts.dat", which keeps the relation of every class documented so far,
// so that an update, which reads only some classes, still draws whole charts.
//
// Class names are in the web's template normal form ("TMap<2>"). Every class
// is listed among the subclasses of each of its bases; its first base is its
// parent. A class without a base, and one known only as somebody's base, has
// the root as parent.
//
// "Charts.dat": one line per class given (not one known only as a base), in
// byte order of the names: the name in double quotes, then without a blank
// the bases in declaration order separated by blanks, each quoted (with C
// escapes) only when it needs it. Lines of any length are read; a line that
// cannot be split, and one for a class that the web does not list, is left
// out and reported to the user with its line number (a damaged file must
// not make the index link charts that no run writes).
//
// Before any page is written the relation is checked: a class that is its
// own ancestor, a class whose name gives no directory of its own, a chart
// deeper than `kMaxLevel` rows and a chart page of more than `tileLimit`
// tiles stop the generation with a status, so that corrupt data can neither
// hang nor overflow it. A failed or cancelled generation leaves "Charts.dat"
// as it was. Failures follow the ESP protocol; used by one thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "docgen/htmlgenerator.h"
#include "kernel/pathname.h"
#include "kernel/statusdlg.h"
#include "kernel/string.h"
#include "kernel/vectors.h"

class TChartPainter;
class THTMLOptions;
class TOutputFile;

class TClassHierarchy : public TStatusDialogUser, public THTMLGenerator {
public:
    // One class of the relation.
    struct BaseClassNode {
        BaseClassNode() = default;
        // Takes the name at once: a String made empty costs an allocation,
        // and a web has thousands of nodes.
        explicit BaseClassNode(const String& name) : name(name) {}

        String name;
        // Room for a few names at first: a web has thousands of nodes, and
        // most have one base and few subclasses.
        TArgv superClasses{8, -33};            // the bases in declaration order
        TUniqueSortedArgv subClasses{8, -33};  // the classes listing this one as a base
        int defined = 0;                       // the class itself was given
        int updated = 0;                       // it came from this generation's stream
        BaseClassNode* parent = nullptr;       // the node of the first base, or the root
        // Where the relation's check (`CheckChartModel`) put the node: its
        // place in the order of the nodes, or one of the marks of the walk.
        int checkMark = 0;
        // Whether the node or a class below it came from this generation's
        // stream (`IsSubTreeDirty`), known while `dirtyVersion` is the
        // relation's version.
        mutable int subTreeDirty = 0;
        mutable int dirtyVersion = 0;
    };

    // The deepest chart level: levels 0 to kMaxLevel have a line each.
    static constexpr int kMaxLevel = 4096;
    static constexpr long long kDefaultTileLimit = 1000000;
    static constexpr unsigned kDefaultTileHelpers = 3;

    // Nothing is owned. The dialog (may be null) shows the progress and
    // tells of a cancel; `ownsDialog` as for `TStatusDialogUser`.
    TClassHierarchy(
        TSystem* system, TNewEngine* templateEngine, THTMLOptions* options, TStatusDialog* dialog, int ownsDialog);
    ~TClassHierarchy() override;

    // Records one class of the stream; the bases are taken to their template
    // normal form. A class given twice keeps its first bases.
    void AddClass(const String& name, TArgv* bases);
    // Writes all chart output: pages below `chartDir` (the web's "Objects"),
    // connectors into `imageDir` (the web's "Images"), "Charts.dat" last.
    // With `othersInPlace` the charts of some classes are drawn by other
    // processes: the connectors and the top-level charts come first, with
    // the class charts that `drawsChartOf` gives this process, then
    // `othersInPlace` (0 fails the generation) waits for the others' charts
    // and sets `drawsChartOf` again, then the class charts that are left.
    int GenerateHierarchicalTrees(
        TPathname chartDir, TPathname imageDir, const std::function<int()>& othersInPlace = {});
    // Writes the chart pages and the tiles of the classes below `chartDir`
    // alone, after the same check of the relation: what a worker process
    // of a run draws for its share.
    int GenerateClassCharts(TPathname chartDir);

    // Reads "Charts.dat" of `dir` in update mode; always 1 (a missing file
    // is no failure). The read started for `dir` by `StartChartDataLoad` is
    // waited for and taken over; the relation comes out the same.
    int LoadChartData(const TPathname& dir);
    // Update mode: starts reading "Charts.dat" of `dir` on a thread of its
    // own, into a relation apart from the classes given so far: a web has
    // thousands of classes, and the relation is needed only at the end of
    // the stream. Nothing is reported until `LoadChartData` takes it over.
    void StartChartDataLoad(const TPathname& dir);
    // Writes "Charts.dat" into `dir`, replacing the old one.
    int StoreChartData(const TPathname& dir);

    using TClassMap = std::map<String, std::unique_ptr<BaseClassNode>>;

    // The node of a class, or null.
    const BaseClassNode* GetPointerToClass(const String& name) const;
    // Every node, in the order of the names.
    const TClassMap& Nodes() const { return classMap; }
    const BaseClassNode* Root() const { return &root; }
    // The classes that got a top-level chart, sorted.
    const TUniqueSortedArgv& TopLevelClasses() const { return topLevelClasses; }
    // Whether the chart page of a class must be written again in update mode.
    int IsTreeDirty(const String& name) const;
    int IsSubTreeDirty(const String& name) const;

    // The most tiles one chart page may hold.
    long long tileLimit = kDefaultTileLimit;
    // The classes that the web lists (with their class types; not owned),
    // set by the update engine once the class list is written: a line of
    // "Charts.dat" for any other class is left out. Null takes every line.
    const std::map<String, int>* webClasses = nullptr;
    // Whether this process draws the chart page and tiles of a class; empty
    // for every class. The others are drawn by another process.
    std::function<int(const String&)> drawsChartOf;
    // The threads that draw tiles beside the caller's.
    unsigned tileHelpers = kDefaultTileHelpers;

private:
    BaseClassNode* Find(const String& name) const;
    // The read of "Charts.dat" under way (`StartChartDataLoad`).
    struct TChartDataLoad;

    // The node of `name` in `map`; one made for it (not defined, with `root`
    // as parent) sets `made`.
    static BaseClassNode* NodeIn(TClassMap& map, BaseClassNode* root, const String& name, int updated, bool& made);
    // Enters the class into `map` with the bases from `firstBase` on of
    // `bases`; false when it was defined already (the first definition wins).
    static bool EnterClass(
        TClassMap& map, BaseClassNode* root, const String& name, TArgv* bases, int updated, int firstBase);
    void LoadClass(const String& name, TArgv* bases, int updated, int firstBase = 0);
    // Takes over the relation of a read of "Charts.dat": the classes given
    // so far stay as they are, and of the file's lines those of a class
    // given so far are left out, and (reported) those of a class that the
    // web does not list (its charts would be linked from the index and
    // never written), as if the lines were entered one by one after the
    // classes given.
    void MergeChartData(TChartDataLoad& load);

    // `IsTreeDirty` and `IsSubTreeDirty` of a node.
    int TreeDirty(const BaseClassNode* node) const;
    int SubTreeDirty(const BaseClassNode* node) const;

    // The relation's check before the pages (see the file comment).
    int CheckChartModel();
    int OrderNodes(std::vector<BaseClassNode*>& order);
    int CheckChartSizes(const std::vector<BaseClassNode*>& order);

    // The chart pages of the classes this process draws (of the update's
    // classes in update mode); 0 at a failure or a cancel.
    int GenerateTreeFiles(const TPathname& chartDir);
    // The connector tiles shared by every chart.
    int GenerateConnectors(const TPathname& imageDir);
    // The class tiles of every class of the stream (of the update in update
    // mode) that this process draws, drawn side by side by a few threads and
    // written in order.
    int GenerateClassTiles(const TPathname& chartDir);
    int GenerateSharedCharts(const TPathname& chartDir, const TPathname& imageDir);
    int GenerateClassChartsLeft(const TPathname& chartDir);
    int DrawsChartOf(const String& name) const;
    // The font of the options' node size.
    void SetChartFont(TChartPainter& painter) const;
    int CreateTopLevel(const TPathname& chartDir);

    // ---- chart pages
    int GenerateTreeFile(const TPathname& chartDir, const String& className);
    int GenerateTopLevelCharts(const TPathname& chartsDir);
    int GenerateTopLevelIndex(const TPathname& indexPath);
    // The top-level chart of a class into the page `path`.
    int WriteTopLevelChart(const TPathname& path, const String& className);
    int OpenPage(TOutputFile& page);
    int ClosePage(TOutputFile& page);
    int WriteFooter(TOutputFile& page);
    void WriteIndexTable(std::ostream& out) const;

    // ---- chart rows
    String CreateSuperTree(const String& className, std::ostream* out);
    String CreateSuperTreeString(const String& className, const String& primaryBase);
    String CreateOtherSuperString(const String& className, const String& exclude) const;
    void CreateSubTree(
        const String& className, const String& parentName, int level, int subject, int last, std::ostream* out);
    void CreateSubLine(
        const String& className, const String& parentName, int level, int subject, int last, std::ostream* out);

    THTMLOptions* options;
    BaseClassNode root;
    TClassMap classMap;
    std::unique_ptr<TChartDataLoad> chartDataLoad;
    int rowDepth = 0;
    std::vector<int> lineOpen;
    TUniqueSortedArgv topLevelClasses;
    // Counts the changes of the relation: what `IsSubTreeDirty` found for a
    // node holds until the next class is added.
    int relationVersion = 1;
};
