// zrvnchart large|medium|small
//
// The chart helper of a web update (docgen/charthelper.h): draws the chart
// tiles of the node size named, the connector tiles at once and then the
// class tiles of each text that arrives on its standard input, onto its
// standard output. It ends when its input ends.
#include <cstdio>

#include "docgen/charthelper.h"

int main(int argc, char** argv)
{
    const int nodeSize = argc == 2 ? chart_helper::NodeSizeOfArgument(argv[1]) : -1;
    if (nodeSize < 0) {
        std::fprintf(stderr, "usage: zrvnchart large|medium|small\n");
        return 2;
    }
    return chart_helper::Serve(nodeSize, 0, 1);
}
