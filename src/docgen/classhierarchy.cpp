#include "docgen/classhierarchy.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "docgen/charthelper.h"
#include "docgen/chartpainter.h"
#include "docgen/htmloptions.h"
#include "kernel/ascii.h"
#include "kernel/literals.h"
#include "kernel/outputfile.h"
#include "kernel/system.h"
#include "platform/workshare.h"

namespace {

const char kChartData[] = "Charts.dat";
const char kUnreadChartLine[] = "not a class name followed by its bases";
const char kUnlistedChartClass[] = "a class that the web does not list";

// Splits a line of "Charts.dat" into its words as `TArgv::Parse` reads an
// entry (quotes with C escapes, a closing quote ends a word), but without a
// limit on a word's length. False when a word cannot be read.
bool SplitChartLine(const std::string& line, TArgv& words, std::vector<char>& word)
{
    if (word.size() < line.size() + 1)
        word.resize(line.size() + 1);
    const char* p = line.c_str();
    for (;;) {
        while (SceAsciiIsSpace(static_cast<unsigned char>(*p)))
            ++p;
        if (*p == '\0')
            return true;
        if (!SceParseString(p, word.data(), static_cast<int>(word.size()), SCE_PS_ESCAPES, nullptr))
            return false;
        words.Add(word.data());
    }
}

}  // namespace

TClassHierarchy::TClassHierarchy(
    TSystem* system, TNewEngine* templateEngine, THTMLOptions* options, TStatusDialog* dialog, int ownsDialog)
    : TStatusDialogUser(dialog, ownsDialog), THTMLGenerator(system, templateEngine), options(options),
      lineOpen(kMaxLevel + 1, 0)
{
    root.parent = nullptr;
}

// A read of "Charts.dat", on a thread of its own or in line: the relation of
// the file's lines alone (every line entered, the first definition of a
// class winning), and what `MergeChartData` needs to take back out the lines
// that it leaves out.
struct TClassHierarchy::TChartDataLoad {
    TChartDataLoad(std::string path, BaseClassNode* root) : path(std::move(path)), root(root) {}

    std::string path;
    BaseClassNode* root;
    TClassMap nodes;
    // The class of each line entered or left out as a repeat, by number.
    std::vector<std::pair<int, String>> classLines;
    // The lines that do not read, by number, with why.
    std::vector<std::pair<int, const char*>> unread;
    TJobThread thread;  // joined as the read ends with it

    void Run();
};

void TClassHierarchy::TChartDataLoad::Run()
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::vector<char> word;
    for (int number = 1; in && std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;  // no class and no failure
        TArgv words(8, -33);
        if (line.find('\0') != std::string::npos || !SplitChartLine(line, words, word) || words.Argc() == 0) {
            unread.emplace_back(number, kUnreadChartLine);
            continue;
        }
        classLines.emplace_back(number, String(words[0]));
        EnterClass(nodes, root, classLines.back().second, &words, 0, 1);
    }
}

TClassHierarchy::~TClassHierarchy() = default;

// ---- the relation

TClassHierarchy::BaseClassNode* TClassHierarchy::Find(const String& name) const
{
    auto it = classMap.find(name);
    return it == classMap.end() ? nullptr : it->second.get();
}

const TClassHierarchy::BaseClassNode* TClassHierarchy::GetPointerToClass(const String& name) const
{
    return Find(name);
}

TClassHierarchy::BaseClassNode* TClassHierarchy::NodeIn(
    TClassMap& map, BaseClassNode* root, const String& name, int updated, bool& made)
{
    // One look-up for finding and for making: a web has thousands of nodes.
    auto it = map.lower_bound(name);
    if (it != map.end() && !(name < it->first)) {
        made = false;
        return it->second.get();
    }
    made = true;
    auto node = std::make_unique<BaseClassNode>(name);
    node->updated = updated;
    node->parent = root;
    return map.emplace_hint(it, name, std::move(node))->second.get();
}

void TClassHierarchy::AddClass(const String& name, TArgv* bases)
{
    TArgv normal;
    for (int i = 0; bases != nullptr && i < bases->Argc(); ++i)
        normal.Add(TemplateNormalForm((*bases)[i]).c_str());
    LoadClass(name, &normal, 1);
}

bool TClassHierarchy::EnterClass(
    TClassMap& map, BaseClassNode* root, const String& name, TArgv* bases, int updated, int firstBase)
{
    // The class's node is made before its bases' nodes: a class named as its
    // own base then finds it, and the check of the relation rejects it.
    bool made = false;
    BaseClassNode* node = NodeIn(map, root, name, updated, made);
    if (!made && node->defined)
        return false;  // the first definition wins
    node->defined = 1;
    node->updated = updated;
    node->parent = root;
    const int count = bases != nullptr ? bases->Argc() : 0;
    for (int i = firstBase; i < count; ++i) {
        const char* baseName = (*bases)[i];
        BaseClassNode* base = NodeIn(map, root, baseName, updated, made);
        // The first base is the one the class hangs under in the charts.
        if (i == firstBase)
            node->parent = base;
        node->superClasses.Add(baseName);
        base->subClasses.Add(name.c_str());
    }
    return true;
}

void TClassHierarchy::LoadClass(const String& name, TArgv* bases, int updated, int firstBase)
{
    if (EnterClass(classMap, &root, name, bases, updated, firstBase))
        ++relationVersion;
}

// ---- Charts.dat

void TClassHierarchy::StartChartDataLoad(const TPathname& dir)
{
    if (!options->updateWeb)
        return;
    TPathname path(dir);
    if (!path.Fullpath() || !path.AddFile(kChartData))
        return;
    chartDataLoad.reset();
    auto load = std::make_unique<TChartDataLoad>(path.Path(), &root);
    // Without a thread the file is read as the relation is needed.
    try {
        load->thread = SceStartThread([read = load.get()] { read->Run(); });
    } catch (const std::system_error&) {
        return;
    }
    chartDataLoad = std::move(load);
}

int TClassHierarchy::LoadChartData(const TPathname& dir)
{
    if (!options->updateWeb)
        return 1;
    TPathname path(dir);
    if (!path.AddFile(kChartData))
        return 1;
    std::unique_ptr<TChartDataLoad> load = std::move(chartDataLoad);
    if (load != nullptr)
        load->thread.Join();
    if (load == nullptr || load->path != path.Path()) {
        load = std::make_unique<TChartDataLoad>(path.Path(), &root);
        load->Run();
    }
    MergeChartData(*load);
    return 1;
}

void TClassHierarchy::MergeChartData(TChartDataLoad& load)
{
    TClassMap& nodes = load.nodes;
    // The lines left out: those of a class given so far, and (reported)
    // those of a class that the web does not list. Their classes' entries
    // are taken back out of the relation of the file.
    std::vector<std::pair<int, const char*>> reports = std::move(load.unread);
    std::vector<String> emptied;
    for (const auto& [number, name] : load.classLines) {
        const BaseClassNode* given = Find(name);
        if (given == nullptr || !given->defined) {
            if (webClasses == nullptr || webClasses->count(name) != 0)
                continue;
            reports.emplace_back(number, kUnlistedChartClass);
        }
        BaseClassNode* node = nodes.find(name)->second.get();
        if (!node->defined)
            continue;  // taken out for an earlier line
        for (int i = 0; i < node->superClasses.Argc(); ++i) {
            BaseClassNode* base = nodes.find(node->superClasses[i])->second.get();
            const int at = base->subClasses.Find(name.c_str(), 0);
            if (at >= 0)
                base->subClasses.DeleteAt(at, TObjectOwner::DeleteIfOwner);
            emptied.push_back(base->name);
        }
        node->superClasses.Flush(TObjectOwner::DeleteIfOwner);
        node->defined = 0;
        node->parent = &root;
        emptied.push_back(name);
    }
    // A node left neither defined nor named as a base is not in the relation.
    for (const String& name : emptied) {
        auto it = nodes.find(name);
        if (it != nodes.end() && !it->second->defined && it->second->subClasses.Argc() == 0)
            nodes.erase(it);
    }
    // The classes of the stream, entered into the relation of the file as
    // they were entered before it: a base that they name and the file does
    // not define comes from this generation.
    for (const auto& [name, given] : classMap) {
        if (!given->defined)
            continue;
        EnterClass(nodes, &root, name, &given->superClasses, given->updated, 0);
        for (int i = 0; i < given->superClasses.Argc(); ++i) {
            BaseClassNode* base = nodes.find(given->superClasses[i])->second.get();
            if (!base->defined)
                base->updated = given->updated;
        }
    }
    classMap = std::move(nodes);
    ++relationVersion;
    std::stable_sort(reports.begin(), reports.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [number, why] : reports)
        ReportUnreadLine(load.path.c_str(), number, why);
}

int TClassHierarchy::StoreChartData(const TPathname& dir)
{
    TPathname path(dir);
    if (!path.AddFile(kChartData))
        return TheFailure(path);
    TOutputFile file(path.Path());
    if (!file.Open(*system, Yes, Yes))
        return TheFailure(file);
    file.TimeStamp(0);  // the time at which it is written, as the pages
    for (const auto& [name, node] : classMap) {
        if (!node->defined)
            continue;
        // The name is quoted like the bases, so that every name reads back
        // as it was written; a plain name is written as it stands.
        String bases;
        node->superClasses.Unparse(bases);
        file.out << SceQuoteString(name.c_str()) << bases << "\n";
    }
    if (!file.Close(0))
        return TheFailure(file);
    return 1;
}

// ---- what changed

int TClassHierarchy::IsSubTreeDirty(const String& name) const
{
    const BaseClassNode* node = Find(name);
    return node != nullptr ? SubTreeDirty(node) : 0;
}

int TClassHierarchy::SubTreeDirty(const BaseClassNode* node) const
{
    // Remembered per node: a class below several bases is reached on many
    // paths, and walking every path again is exponential.
    if (node->dirtyVersion == relationVersion)
        return node->subTreeDirty;
    int dirty = node->updated;
    for (int i = 0; !dirty && i < node->subClasses.Argc(); ++i)
        dirty = IsSubTreeDirty(node->subClasses[i]);
    node->subTreeDirty = dirty;
    node->dirtyVersion = relationVersion;
    return dirty;
}

int TClassHierarchy::IsTreeDirty(const String& name) const
{
    const BaseClassNode* node = Find(name);
    return node != nullptr ? TreeDirty(node) : 0;
}

int TClassHierarchy::TreeDirty(const BaseClassNode* node) const
{
    // The top of the family (whose parent is the root) is not looked at.
    for (const BaseClassNode* n = node; n->parent != &root && n->parent != nullptr; n = n->parent)
        if (n->updated)
            return 1;
    return SubTreeDirty(node);
}

// ---- the check before the pages

int TClassHierarchy::CheckChartModel()
{
    for (const auto& [name, node] : classMap)
        if (!NamesAFolder(name))
            return Fail(ESP_INVALID_INPUT, "a class name that gives no chart directory", name.c_str());
    std::vector<BaseClassNode*> order;
    if (!OrderNodes(order))
        return 0;
    return CheckChartSizes(order);
}

// Orders the nodes so that every class comes before its subclasses; fails
// when a class is its own ancestor. Iterative, so that a long chain needs no
// deep stack.
int TClassHierarchy::OrderNodes(std::vector<BaseClassNode*>& order)
{
    // The colour of a node of the walk is kept in the node itself.
    enum { White = 0, Grey, Black };
    for (const auto& entry : classMap)
        entry.second->checkMark = White;
    struct Step {
        BaseClassNode* node;
        int next;  // the subclass to visit next
    };
    std::vector<BaseClassNode*> postOrder;
    postOrder.reserve(classMap.size());
    std::vector<Step> stack;
    for (const auto& [name, start] : classMap) {
        if (start->checkMark != White)
            continue;
        stack.assign(1, Step{start.get(), 0});
        start->checkMark = Grey;
        while (!stack.empty()) {
            Step& top = stack.back();
            if (top.next == top.node->subClasses.Argc()) {
                top.node->checkMark = Black;
                postOrder.push_back(top.node);
                stack.pop_back();
                continue;
            }
            BaseClassNode* sub = Find(top.node->subClasses[top.next++]);
            if (sub == nullptr || sub->checkMark == Black)
                continue;
            if (sub->checkMark == Grey)
                return Fail(ESP_INVALID_INPUT, "a class that is its own ancestor", sub->name.c_str());
            sub->checkMark = Grey;
            stack.push_back({sub, 0});
        }
    }
    order.assign(postOrder.rbegin(), postOrder.rend());
    // From here on a node's mark is its place in the order.
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i]->checkMark = static_cast<int>(i);
    return 1;
}

// Fails when a chart would be deeper than the line table or hold more tiles
// than `tileLimit`. A row at level L holds L tiles before its box, the box and
// two tiles for every further base; a chart below a class holds one row per
// path down the subclass lists, which grows exponentially where classes have
// several bases.
int TClassHierarchy::CheckChartSizes(const std::vector<BaseClassNode*>& order)
{
    const long long cap = tileLimit + 1;
    auto sat = [cap](long long v) { return std::min(v, cap); };
    struct Size {
        long long depth = 0;     // ancestor rows above the class's own row
        long long ancestor = 0;  // tiles of those rows
        long long down = 0;      // levels below the class
        long long rows = 1;      // rows of the class and everything below
        long long tiles = 0;     // tiles of those rows, less rows x level
    };
    // By the nodes' places in the order (`OrderNodes`).
    std::vector<Size> sizes(order.size());
    auto rowTiles = [](const BaseClassNode* n) {
        const int bases = n->superClasses.Argc();
        return 1LL + (bases >= 2 ? 2LL * bases : 0LL);
    };
    for (const BaseClassNode* node : order) {
        Size& size = sizes[node->checkMark];
        if (node->parent != &root && node->parent != nullptr) {
            const Size& parent = sizes[node->parent->checkMark];
            size.depth = parent.depth + 1;
            size.ancestor = sat(parent.ancestor + parent.depth + rowTiles(node->parent));
        }
    }
    const Size unknown;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const BaseClassNode* node = *it;
        Size& size = sizes[node->checkMark];
        size.tiles = rowTiles(node);
        for (int i = 0; i < node->subClasses.Argc(); ++i) {
            const BaseClassNode* subNode = Find(node->subClasses[i]);
            const Size& sub = subNode != nullptr ? sizes[subNode->checkMark] : unknown;
            size.down = std::max(size.down, sub.down + 1);
            size.rows = sat(size.rows + sub.rows);
            size.tiles = sat(size.tiles + sub.rows + sub.tiles);
        }
        if (size.depth + size.down > kMaxLevel)
            return Fail(ESP_OVERFLOW, "a hierarchy chart deeper than 4096 levels", node->name.c_str());
        if (sat(size.ancestor + sat(size.rows * size.depth) + size.tiles) > tileLimit)
            return Fail(ESP_OVERFLOW, "a hierarchy chart page with too many tiles", node->name.c_str());
    }
    return 1;
}

// ---- the generation

int TClassHierarchy::GenerateHierarchicalTrees(
    TPathname chartDir, TPathname imageDir, const std::function<int()>& othersInPlace)
{
    if (chartDir.Len() == 0 || imageDir.Len() == 0)
        return Fail(ESP_CANT_CREATE_DIRECTORY, "Hierarchy chart directory");
    if (!chartDir.Fullpath())
        return TheFailure(chartDir);
    if (!imageDir.Fullpath())
        return TheFailure(imageDir);
    LoadChartData(chartDir);
    if (!CheckChartModel())
        return 0;
    if (othersInPlace) {
        // What the whole web shares and the classes that `drawsChartOf` gives
        // this process first, while the other processes put their charts in
        // place; then the classes that they left.
        if (!GenerateSharedCharts(chartDir, imageDir) || !GenerateClassChartsLeft(chartDir) || !othersInPlace() ||
            !GenerateClassChartsLeft(chartDir))
            return 0;
        return StoreChartData(chartDir);
    }
    if (!GenerateTreeFiles(chartDir))
        return 0;
    StatStatus("Generating images...", 1);
    if (!GenerateConnectors(imageDir) || !GenerateClassTiles(chartDir))
        return 0;
    if (IsCanceled())
        return 0;
    StatStatus("Generating top-level charts", 0);
    StatStatus("Class:", -1);
    if (!CreateTopLevel(chartDir))
        return 0;
    return StoreChartData(chartDir);
}

int TClassHierarchy::GenerateTreeFiles(const TPathname& chartDir)
{
    StatStatus("Generating Hierarchy Chart", 0);
    StatStatus("Class:", -1);
    StatStatus(0, -2);
    for (const auto& [name, node] : classMap) {
        // An update rewrites the charts of the families that changed alone;
        // the others are passed over here, without a look-up by name.
        if (options->updateWeb && !TreeDirty(node.get()))
            continue;
        if (DrawsChartOf(name) && !GenerateTreeFile(chartDir, name))
            return 0;
    }
    return IsCanceled() ? 0 : 1;
}

int TClassHierarchy::GenerateSharedCharts(const TPathname& chartDir, const TPathname& imageDir)
{
    StatStatus("Generating images...", 1);
    if (!GenerateConnectors(imageDir) || IsCanceled())
        return 0;
    StatStatus("Generating top-level charts", 0);
    StatStatus("Class:", -1);
    return CreateTopLevel(chartDir);
}

int TClassHierarchy::GenerateClassChartsLeft(const TPathname& chartDir)
{
    if (!GenerateTreeFiles(chartDir))
        return 0;
    StatStatus("Generating images...", 1);
    return GenerateClassTiles(chartDir);
}

int TClassHierarchy::GenerateClassCharts(TPathname chartDir)
{
    if (chartDir.Len() == 0)
        return Fail(ESP_CANT_CREATE_DIRECTORY, "Hierarchy chart directory");
    if (!chartDir.Fullpath())
        return TheFailure(chartDir);
    if (!CheckChartModel() || !GenerateTreeFiles(chartDir))
        return 0;
    return GenerateClassTiles(chartDir);
}

int TClassHierarchy::DrawsChartOf(const String& name) const
{
    return !drawsChartOf || drawsChartOf(name);
}

// Paints the connectors and the tiles of every class of the run. A tile
// that cannot be written fails the generation: the page would show a broken
// image.
namespace {

// The class tiles are drawn and encoded by the update's thread and a few
// helpers (`tileHelpers`) side by side, this many classes at a time (a bound
// on the encoded tiles held), then written in the classes' order by the
// update's thread alone, into its batch.
constexpr std::size_t kTileClassesAtATime = 256;
// A helper is started for every this many classes, up to `tileHelpers`:
// starting a thread costs about as much as drawing the tiles of a few
// classes, so an update of a family draws them all on its own thread.
constexpr std::size_t kTileClassesPerHelper = 16;

using TClassTiles = chart_helper::TClassTiles;

}  // namespace

void TClassHierarchy::SetChartFont(TChartPainter& painter) const
{
    painter.SetFont(TChartPainter::NodeSizeFont(options->nodeSize));
}

int TClassHierarchy::GenerateConnectors(const TPathname& imageDir)
{
    if (!MakeWebFolder(imageDir))
        return 0;
    // The painter writes the tiles; it draws them only without the chart
    // helper of an update (its font is libgd's).
    TChartPainter painter;
    std::string tiles[TChartPainter::kConnectorTiles];
    if (!options->updateWeb || !chart_helper::ConnectorTiles(options->nodeSize, tiles)) {
        SetChartFont(painter);
        painter.EncodeConnectorTiles(tiles);
    }
    if (!painter.SaveConnectorTiles(imageDir.Path(), tiles))
        return Fail(ESP_WRITE_ERROR, painter.FailedPath().c_str());
    return 1;
}

int TClassHierarchy::GenerateClassTiles(const TPathname& chartDir)
{
    // The painter of this thread writes the tiles; the tiles are drawn by
    // the chart helper of an update, else by a painter per thread (made as
    // needed: its font is libgd's).
    TChartPainter painter;
    std::vector<const String*> names;
    for (const auto& [name, node] : classMap) {
        if ((options->updateWeb && !node->updated) || !DrawsChartOf(name))
            continue;
        names.push_back(&name);
    }
    const unsigned helpers =
        static_cast<unsigned>(std::min<std::size_t>(tileHelpers, names.size() / kTileClassesPerHelper));
    std::vector<std::unique_ptr<TChartPainter>> painters;
    for (std::size_t first = 0; first < names.size(); first += kTileClassesAtATime) {
        const std::size_t count = std::min(kTileClassesAtATime, names.size() - first);
        // The texts are made here: the threads share no string.
        std::vector<std::string> texts(count);
        for (std::size_t i = 0; i < count; ++i)
            texts[i] = DisplayName(*names[first + i]).c_str();
        std::vector<TClassTiles> tiles;
        if (!options->updateWeb || !chart_helper::ClassTiles(options->nodeSize, texts, tiles)) {
            // One painter per thread; a tile depends on the font and its
            // text alone.
            if (painters.empty()) {
                painters.resize(SceWorkThreads(helpers));
                for (auto& threadPainter : painters) {
                    threadPainter = std::make_unique<TChartPainter>();
                    SetChartFont(*threadPainter);
                }
            }
            tiles.assign(count, TClassTiles());
            SceShareWork(count, helpers, [&](unsigned helper, std::size_t i) {
                TChartPainter& threadPainter = *painters[helper];
                threadPainter.SetText(texts[i].c_str());
                threadPainter.EncodeClassTiles(tiles[i].tiles);
            });
        }
        for (std::size_t i = 0; i < count; ++i) {
            TPathname dir(chartDir);
            if (!dir.AddFile(FileSafeName(*names[first + i]).c_str()))
                return TheFailure(dir);
            if (!MakeWebFolder(dir))
                return 0;
            if (!painter.SaveClassTiles(dir.Path(), tiles[i].tiles))
                return Fail(ESP_WRITE_ERROR, painter.FailedPath().c_str());
        }
    }
    return 1;
}

int TClassHierarchy::CreateTopLevel(const TPathname& chartDir)
{
    for (const auto& [name, node] : classMap)
        if (node->parent == &root && node->subClasses.Argc() > 0)
            topLevelClasses.Add(name.c_str());
    TPathname chartsDir(chartDir);
    if (!chartsDir.AddFile("_Top-LevelCharts"))
        return TheFailure(chartsDir);
    if (!MakeWebFolder(chartsDir))
        return 0;
    if (!GenerateTopLevelCharts(chartsDir))
        return 0;
    TPathname index(chartsDir);
    if (!index.AddFile("_TopLevelIndex.htm"))
        return TheFailure(index);
    return GenerateTopLevelIndex(index);
}
