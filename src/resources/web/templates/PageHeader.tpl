%% The header of every class page, right after its heading: the repository
%% ids of the page's class, data item and function, for site scripts.
<!-- Zorvane ids: class $(_classid) data item $(_dataid) function $(_functionid) -->
%% The links that open the page's class in the running suite, its class
%% information or its quick documentation: "zorvane:" URLs, which the
%% desktop hands to zrvnbar. A class without an id (none, or 0) gets none.
%if _classid
<DIV ID="ZorvaneLinks"><A HREF="zorvane:EditClass?cid=$(_classid)">Edit Object</A> | <A HREF="zorvane:ClassInfo?cid=$(_classid)">Class Information</A> | <A HREF="zorvane:QuickDoc?cid=$(_classid)">Quick Doc</A></DIV>
%endif
