%% The frame set of the start page: the list header and the class list on
%% the left, the frame "ClassWindow" that every link of the web targets on
%% the right.
<HEAD>
<TITLE> Class Web </TITLE>
</HEAD>
<FRAMESET COLS="26%,*">
<FRAMESET ROWS="104,*">
<FRAME NAME="ListHeader" SRC="Objects/ListHeader.htm" SCROLLING="NO">
<FRAME NAME="ClassList" SRC="Objects/List.htm">
</FRAMESET>
<FRAME NAME="ClassWindow" SRC="Objects/Home.htm">
<NOFRAMES>
<BODY>
<P>This web site shows its pages in frames. Open the <A HREF="Objects/Home.htm">home page</A>
or the <A HREF="Objects/List.htm">list of classes</A>.</P>
</BODY>
</NOFRAMES>
</FRAMESET>
