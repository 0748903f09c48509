%% The home page of the web, in "Objects"; the page writer puts "<HTML>",
%% the generator lines and "</HTML>" around it.
<HEAD>
<TITLE> Home </TITLE>
<LINK REL="STYLESHEET"  TYPE="text/css" HREF="StyleSheet.css">
</HEAD>
<BODY ID="Home">
<H1> <IMG BORDER=0 SRC="$(_ImageDir)_home0.gif" ALT="Home image"> &nbsp;Class Web </H1>
<P ID="HomeText">
This web documents the classes of a Zorvane repository. Choose a class in the
list at the left to see its overview: its declaration, description, data items
and functions, each with a page of its own.
</P>
<H3 ID="HomeLegend">The marks of the class list</H3>
<DIR>
<IMG BORDER=0 SRC="$(_ImageDir)_class0.gif" ALT="Class"> &nbsp;Class<BR>
<IMG BORDER=0 SRC="$(_ImageDir)_struct0.gif" ALT="Struct"> &nbsp;Struct<BR>
<IMG BORDER=0 SRC="$(_ImageDir)_union0.gif" ALT="Union"> &nbsp;Union<BR>
<IMG BORDER=0 SRC="$(_ImageDir)_fngrp0.gif" ALT="Function Group"> &nbsp;Function group<BR>
</DIR>
<H3 ID="HomeLegend">Hierarchy charts</H3>
<P ID="HomeText">
<A HREF="_Top-LevelCharts/_TopLevelIndex.htm" TARGET="ClassWindow"><IMG BORDER=0 SRC="$(_ImageDir)_chart0.gif" ALT="Go to top-level chart index"></A>
&nbsp;The <A HREF="_Top-LevelCharts/_TopLevelIndex.htm" TARGET="ClassWindow">top-level chart index</A>
leads to the inheritance chart of every family of classes. A class's overview
page links its own chart.
</P>
<P ID="HomeText">
<A HREF="About.htm" TARGET="ClassWindow"><IMG BORDER=0 SRC="$(_ImageDir)_about0.gif" ALT="Go to About this Web Site"></A>
&nbsp;<A HREF="About.htm" TARGET="ClassWindow">About this web site</A> tells which
options it was generated with.
</P>
</BODY>
