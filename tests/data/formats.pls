[playlist]
NumberOfEntries=8
File1=C:\Music\Queen - Bicycle Race.mp3
Title1=Bicycle Race
Artist1=Queen
Length1=245
title2=queen - Radio <Ga> & "Ga"
length2=200
file2=C:\Music\Radio.MP3
TITLE3=Only A Title
FILE3=http://radio.example/live.aac
LENGTH3=-1
; a comment
Length4=190
Artist4=ABBA
Title4=Waterloo - Live

File5=C:\Music\Björk - Jóga.flac
Length5=300
File6=music/x.wav
Title6=Σωκράτης - 日本語 Song
Length6=61
File07=C:\Music\Prince - Kiss.mp3
Title7=Prince - Kiss
Length007=226
File8=C:\Music\Queen - Flash.WMA
Title8=Queen - Flash
Length8=168
Version=2
