[playlist]
File1=C:\Music\Queen - Bicycle Race.mp3
Title1=Queen - Bicycle Race
Length1=245
File2=C:\Music\Queen - Radio Ga Ga.mp3
Title2=Queen - Radio Ga Ga
Length2=200
File3=C:\Music\ABBA - Waterloo.mp3
Title3=ABBA - Waterloo
Length3=190
NumberOfEntries=3
Version=2
