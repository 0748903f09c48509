%% The header of every class page, right after its heading: the repository
%% ids of the page's class, data item and function, for site scripts.
<!-- Zorvane ids: class $(_classid) data item $(_dataid) function $(_functionid) -->
