%% The help project of a class's Quick Doc. The document has no contents
%% topic: without a CONTENTS line the class topic, the first of the
%% document, opens the help file. The compiler's messages go to the log that
%% the Quick Doc removes after the run.
; Quick Doc help project for $(_HelpTitle), made by Zorvane on $(_MM)/$(_DD)/$(_YYYY).
[OPTIONS]
TITLE=$(_HelpTitle)
COMPRESS=FALSE
WARNING=3
REPORT=1
ERRORLOG=$(_primary).log

[FILES]
$(_primary).rtf

[CONFIG]
BrowseButtons()
