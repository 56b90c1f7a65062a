; The Windows setup program: Tunelark for everyone on the computer, in
; Program Files, with a Start-menu shortcut, an entry in the list of
; installed programs and "Open with" for playlists. Made by makensis from
; packaging/windows/Installer.cmake, which defines VERSION, VERSION4 (its four
; numbers), WIN64 for the 64-bit build, OUTFILE, PROGRAM (the installed build
; of tunelark.exe), README, LICENCE and ICON.
;
; The installed program keeps each user's settings in their own
; %APPDATA%\Tunelark\, never in its folder; uninstalling leaves them there.
; "setup.exe /S" installs and "uninstall.exe /S" uninstalls without a
; question.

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

Name "Tunelark"
Caption "Tunelark ${VERSION} Setup"
UninstallCaption "Tunelark ${VERSION} Uninstall"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "Tunelark"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "Brannoch"
VIAddVersionKey /LANG=1033 "FileDescription" "Tunelark ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "2026 Brannoch, freeware"

!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tunelark"
; The program's own kind of playlist, which "Open with" offers for .m3u and
; .m3u8 files; the user's default program for them stays as it is.
!define PROGID "Tunelark.Playlist"
!define OPEN_COMMAND '"$INSTDIR\tunelark.exe" "%1"'

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ; The Start menu and the folders of every user.
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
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

Section
  SetOutPath "$INSTDIR"
  File "/oname=tunelark.exe" "${PROGRAM}"
  File "/oname=readme.txt" "${README}"
  File "/oname=licence.txt" "${LICENCE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Tunelark.lnk" "$INSTDIR\tunelark.exe" "" "$INSTDIR\tunelark.exe" 0 \
    SW_SHOWNORMAL "" "Publish a music playlist as a web page"

  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "M3U playlist"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\tunelark.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open" "FriendlyAppName" "Tunelark"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '${OPEN_COMMAND}'
  WriteRegStr HKLM "Software\Classes\Applications\tunelark.exe" "FriendlyAppName" "Tunelark"
  WriteRegStr HKLM "Software\Classes\Applications\tunelark.exe\shell\open\command" "" '${OPEN_COMMAND}'
  !insertmacro OfferFor ".m3u"
  !insertmacro OfferFor ".m3u8"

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
  !insertmacro WithdrawFor ".m3u"
  !insertmacro WithdrawFor ".m3u8"
  DeleteRegKey HKLM "Software\Classes\Applications\tunelark.exe"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  Delete "$SMPROGRAMS\Tunelark.lnk"
  Delete "$INSTDIR\tunelark.exe"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\licence.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Last, so that a folder gone says the uninstall is over. A file the
  ; user put there keeps it.
  RMDir "$INSTDIR"
SectionEnd
