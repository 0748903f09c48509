// A static crawl of a generated web, for the tests of the page writers.
//
// `TSiteCrawl` starts at one or more HTML files, reads every HREF and SRC
// attribute of each page (any case, quoted or not), resolves it against the
// page's folder and notes the links whose target is no file. Pages reached
// (".htm" and ".html" targets that exist) are crawled in turn, each once.
// Links with a scheme ("http:", "mailto:", "javascript:") and links within
// the page ("#name") are not followed; a fragment or query is cut off before
// a target is resolved.
//
//     TSiteCrawl crawl;
//     crawl.Crawl(web + "/default.htm");
//     for (const TSiteLink& link : crawl.Broken()) ...
//
// `IsGifImage` decodes a file with libgd: true when it is a GIF that decodes.
#pragma once

#include <set>
#include <string>
#include <vector>

struct TSiteLink {
    std::string page;    // the page holding the link
    std::string value;   // the attribute's value as written
    std::string target;  // the resolved path, normalised
};

class TSiteCrawl {
public:
    // Crawls from `page` (pages already crawled are not read again).
    void Crawl(const std::string& page);

    // The links whose target does not exist, in the order met.
    const std::vector<TSiteLink>& Broken() const { return broken; }
    // Every link that resolved, and the pages read.
    const std::vector<TSiteLink>& Resolved() const { return resolved; }
    const std::set<std::string>& Pages() const { return pages; }

private:
    void Read(const std::string& page, std::vector<std::string>& next);

    std::vector<TSiteLink> broken;
    std::vector<TSiteLink> resolved;
    std::set<std::string> pages;
};

// The path with "." and ".." components and doubled slashes resolved in
// the text (no link is followed).
std::string NormalPath(const std::string& path);

bool IsGifImage(const std::string& path);
