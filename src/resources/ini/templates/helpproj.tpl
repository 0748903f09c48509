%% The help project of a documentation run (for testing): it names the
%% document written beside it, the help title and the contents topic, whose
%% context string is the documentation options' contents context string.
%getstr _HelpContents "RTF Options, ContentsContext, Contents"
; Help project for $(_HelpTitle), made by Zorvane on $(_MM)/$(_DD)/$(_YYYY).
[OPTIONS]
TITLE=$(_HelpTitle)
CONTENTS=$(_HelpContents)
COMPRESS=FALSE
WARNING=3
REPORT=1
ERRORLOG=$(_primary).err

[FILES]
$(_primary).rtf

[CONFIG]
BrowseButtons()
