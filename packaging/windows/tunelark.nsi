; The Windows setup program: Tunelark for everyone on the computer, in
; Program Files, with a Start-menu shortcut, an entry in the list of
; installed programs and "Open with" for playlists. Made by makensis from
; packaging/windows/Installer.cmake, which defines VERSION, VERSION4 (its four
; numbers), WIN64 for the 64-bit build, OUTFILE, PROGRAM (the installed build
; of tunelark.exe), README, LICENCE, ICON, WIZARD (the picture of the welcome
; and finish pages) and RUNNING_MUTEX (the mutex the installed program holds
; while it runs, app/win32/RunningMark.h).
;
; The pages are those of NSIS's Modern UI: welcome, folder, progress and a
; finish page that offers to start Tunelark; the uninstaller asks before it
; removes anything. "setup.exe /S" installs and "uninstall.exe /S"
; uninstalls without a question.
;
; The installed program keeps each user's settings in their own
; %APPDATA%\Tunelark\, never in its folder; uninstalling leaves them there.
;
; Neither the setup nor the uninstaller leaves a program behind: while
; Tunelark runs they ask the user to close it (silent: they close its
; windows as their close box would, and where one does not close, they stop
; with status 2 and leave the installation whole). The setup installs into
; the folder of an earlier installation; into another folder it first
; removes the earlier one.

Unicode true
!ifdef WIN64
  Target amd64-unicode
  InstallDir "$PROGRAMFILES64\Tunelark"
!else
  Target x86-unicode
  InstallDir "$PROGRAMFILES\Tunelark"
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
ManifestSupportedOS all

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tunelark"
; The folder of an earlier installation, by default (the 64-bit setup reads
; the 64-bit registry, the 32-bit one the 32-bit view, as each wrote it).
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

Name "Tunelark"
Caption "Tunelark ${VERSION} Setup"
UninstallCaption "Tunelark ${VERSION} Uninstall"
OutFile "${OUTFILE}"
BrandingText "Tunelark ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD}"
; Cancel asks before it stops.
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "This will install Tunelark ${VERSION}, which publishes a music \
  playlist as a web page, on your computer for everyone who uses it.$\r$\n$\r$\n\
  If Tunelark is running, you will be asked to close it.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderChosen
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "&Start Tunelark"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.RemovalConfirmed
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Tunelark"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "Brannoch"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Tunelark ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "2026 Brannoch, freeware"

; The program's own kind of playlist, which "Open with" offers for .m3u,
; .m3u8, .pls and .xspf files; the user's default program for them stays as
; it is.
!define PROGID "Tunelark.Playlist"
!define OPEN_COMMAND '"$INSTDIR\tunelark.exe" "%1"'
; The class of the program's main window.
!define WINDOW_CLASS "TForm1"
; The exit status of a setup or uninstall stopped with nothing changed.
!define STOPPED 2

; The folder of the installation that the setup found, or "".
Var EarlierFolder
; How many windows of the program were asked to close.
Var WindowsAsked

Function .onInit
  ; The Start menu and the folders of every user.
  SetShellVarContext all
  ReadRegStr $EarlierFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

; Whether Tunelark runs, in any user's session: $0 is 1 while some
; installed Tunelark holds its mutex, else 0.
!macro IsRunning un
Function ${un}IsRunning
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r1 ?e'
  Pop $2
  ${If} $1 P<> 0
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 1
  ${ElseIf} $2 = 5
    ; There, but not this user's to open.
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
FunctionEnd
!macroend
!insertmacro IsRunning ""
!insertmacro IsRunning "un."

; Asks the main window of each Tunelark started from the folder on the stack
; to close, as its close box would: it saves its settings and ends. A window
; under a box or a dialog of its own is left alone, the question or the
; work there being the user's.
!macro CloseWindowsIn un
Function ${un}CloseWindowsIn
  Exch $R9
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  GetFullPathName /SHORT $R9 "$R9\tunelark.exe"
  StrCpy $R1 0
  ${DoWhile} $R9 != ""
    FindWindow $R1 "${WINDOW_CLASS}" "" 0 $R1
    ${IfThen} $R1 = 0 ${|} ${ExitDo} ${|}
    System::Call 'user32::GetWindowThreadProcessId(p R1, *i .R2)'
    ; PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i R2) p .R3'
    ${If} $R3 P<> 0
      System::Call 'kernel32::QueryFullProcessImageNameW(p R3, i 0, w .R4, *i ${NSIS_MAX_STRLEN}) i .R2'
      System::Call 'kernel32::CloseHandle(p R3)'
      GetFullPathName /SHORT $R4 $R4
      System::Call 'user32::IsWindowEnabled(p R1) i .R2'
      ${If} $R4 == $R9
      ${AndIf} $R2 <> 0
        System::Call 'user32::PostMessageW(p R1, i ${WM_CLOSE}, p 0, p 0)'
        IntOp $WindowsAsked $WindowsAsked + 1
      ${EndIf}
    ${EndIf}
  ${Loop}
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R9
FunctionEnd
!macroend
!insertmacro CloseWindowsIn ""
!insertmacro CloseWindowsIn "un."

; Makes sure that Tunelark does not run before its files are replaced or
; removed: $0 is 0 when it does not, 1 when it still runs. The user is asked
; to close it, and asked again while it runs, until they cancel. Silent, the
; windows of the program in $INSTDIR (and in the earlier installation's
; folder) are closed and the program is given a while to end; where none
; could be asked, it is not waited for.
!macro EnsureClosed un action
Function ${un}EnsureClosed
  Call ${un}IsRunning
  ${If} $0 = 0
    Return
  ${EndIf}
  ${If} ${Silent}
    StrCpy $WindowsAsked 0
    Push $INSTDIR
    Call ${un}CloseWindowsIn
    !if "${un}" == ""
      ${If} $EarlierFolder != ""
        Push $EarlierFolder
        Call CloseWindowsIn
      ${EndIf}
    !endif
    ; Some 20 seconds, for a slow disk to take the settings.
    ${IfThen} $WindowsAsked = 0 ${|} Return ${|}
    ${For} $1 1 80
      Sleep 250
      Call ${un}IsRunning
      ${IfThen} $0 = 0 ${|} ${Break} ${|}
    ${Next}
    Return
  ${EndIf}
  ${Do}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Tunelark is running. It cannot be ${action} while it runs.$\r$\n$\r$\n\
      Close Tunelark, then click Retry." /SD IDCANCEL IDCANCEL stillRunning
    Call ${un}IsRunning
  ${LoopUntil} $0 = 0
  stillRunning:
FunctionEnd
!macroend
!insertmacro EnsureClosed "" "updated"
!insertmacro EnsureClosed "un." "removed"

; Stops the setup or the uninstaller where it stands, with status 2: the
; reason in a box (none when silent) and in the progress page's details.
!macro Stop text
  DetailPrint "${text}"
  MessageBox MB_OK|MB_ICONSTOP "${text}" /SD IDOK
  SetErrorLevel ${STOPPED}
  Abort
!macroend

; The folder chosen, before anything is installed: Tunelark is to be closed
; first (Cancel goes back to the page).
Function FolderChosen
  Call EnsureClosed
  ${IfThen} $0 <> 0 ${|} Abort ${|}
FunctionEnd

Function un.RemovalConfirmed
  Call un.EnsureClosed
  ${IfThen} $0 <> 0 ${|} Abort ${|}
FunctionEnd

; Started from the finish page as the user who runs the setup, through the
; shell, not with the administrator's rights the setup has.
Function StartProgram
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\tunelark.exe"'
FunctionEnd

; Offers the program for one playlist extension: a value in its
; OpenWithProgids, beside whatever else is there.
!macro OfferFor extension
  WriteRegStr HKLM "Software\Classes\${extension}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKLM "Software\Classes\Applications\tunelark.exe\SupportedTypes" "${extension}" ""
!macroend

; Takes the offer back, and the keys it made when nothing else is left in
; them (another program's values keep them).
!macro WithdrawFor extension
  DeleteRegValue HKLM "Software\Classes\${extension}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKLM "Software\Classes\${extension}\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "Software\Classes\${extension}"
!macroend

; Removes the earlier installation in another folder. Its program first:
; where it cannot be removed (an earlier Tunelark without the mutex runs),
; the setup stops and nothing else is touched. Then the rest, by the
; earlier uninstaller (waited for in its folder), and what that leaves: the
; uninstaller itself, and the files of an installation whose uninstaller is
; gone.
Function RemoveEarlier
  ${If} $EarlierFolder == ""
    Return
  ${EndIf}
  GetFullPathName $0 $EarlierFolder
  GetFullPathName $1 $INSTDIR
  ${If} $0 == $1
  ${OrIfNot} ${FileExists} "$EarlierFolder\*.*"
    Return
  ${EndIf}
  DetailPrint "Removing Tunelark from $EarlierFolder"
  Delete "$EarlierFolder\tunelark.exe"
  ${If} ${FileExists} "$EarlierFolder\tunelark.exe"
    !insertmacro Stop "$EarlierFolder\tunelark.exe cannot be removed: nothing was installed. \
      Close Tunelark and run the setup again."
  ${EndIf}
  ${If} ${FileExists} "$EarlierFolder\uninstall.exe"
    ExecWait '"$EarlierFolder\uninstall.exe" /S _?=$EarlierFolder'
  ${EndIf}
  Delete "$EarlierFolder\readme.txt"
  Delete "$EarlierFolder\licence.txt"
  Delete "$EarlierFolder\uninstall.exe"
  RMDir "$EarlierFolder"
FunctionEnd

Section
  Call EnsureClosed
  ${If} $0 <> 0
    !insertmacro Stop "Tunelark is running: nothing was installed. Close Tunelark and run the \
      setup again."
  ${EndIf}
  Call RemoveEarlier

  SetOutPath "$INSTDIR"
  ; The program first: where it cannot be replaced (an earlier Tunelark
  ; without the mutex runs), nothing else is.
  ClearErrors
  File "/oname=tunelark.exe" "${PROGRAM}"
  ${If} ${Errors}
    !insertmacro Stop "$INSTDIR\tunelark.exe cannot be replaced: nothing was installed. Close \
      Tunelark and run the setup again."
  ${EndIf}
  File "/oname=readme.txt" "${README}"
  File "/oname=licence.txt" "${LICENCE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Tunelark.lnk" "$INSTDIR\tunelark.exe" "" "$INSTDIR\tunelark.exe" 0 \
    SW_SHOWNORMAL "" "Publish a music playlist as a web page"

  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "Playlist"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\tunelark.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open" "FriendlyAppName" "Tunelark"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '${OPEN_COMMAND}'
  WriteRegStr HKLM "Software\Classes\Applications\tunelark.exe" "FriendlyAppName" "Tunelark"
  WriteRegStr HKLM "Software\Classes\Applications\tunelark.exe\shell\open\command" "" '${OPEN_COMMAND}'
  !insertmacro OfferFor ".m3u"
  !insertmacro OfferFor ".m3u8"
  !insertmacro OfferFor ".pls"
  !insertmacro OfferFor ".xspf"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tunelark"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Brannoch"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tunelark.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the list of programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; Explorer reads the file types anew.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section Uninstall
  Call un.EnsureClosed
  ${If} $0 <> 0
    !insertmacro Stop "Tunelark is running: nothing was removed. Close Tunelark and uninstall \
      it again."
  ${EndIf}
  ; The program first: while it cannot be removed (an earlier Tunelark
  ; without the mutex runs), nothing else is.
  Delete "$INSTDIR\tunelark.exe"
  ${If} ${FileExists} "$INSTDIR\tunelark.exe"
    !insertmacro Stop "$INSTDIR\tunelark.exe cannot be removed: nothing was removed. Close \
      Tunelark and uninstall it again."
  ${EndIf}

  !insertmacro WithdrawFor ".m3u"
  !insertmacro WithdrawFor ".m3u8"
  !insertmacro WithdrawFor ".pls"
  !insertmacro WithdrawFor ".xspf"
  DeleteRegKey HKLM "Software\Classes\Applications\tunelark.exe"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  Delete "$SMPROGRAMS\Tunelark.lnk"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\licence.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Last, so that a folder gone says the uninstall is over. A file the
  ; user put there keeps it.
  RMDir "$INSTDIR"
SectionEnd
