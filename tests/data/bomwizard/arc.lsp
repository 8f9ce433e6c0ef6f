;;BOMLumeko (Build:ACAD2004_0034) for Vantrel

;;{{BOMLUMEKO_DATA_MAP
;; LMCOMMAND = 2
;; LMLAYER = BENDS
;; LMCOLOR = 3
;; LMLINETYPE = HIDDEN
;; LMELEV = -3.00000
;; LMTHICK = 1.25000
;; LAMODE = 6
;; LAOSNAP = 0
;;}}BOMLUMEKO_DATA_MAP

;;{{Tolven BOMLumeko Start
;; Loads a linetype the drawing lacks from a linetype file (ByLayer, ByBlock and Continuous
;; always exist).
(defun TvVantrelCheckLType (LTypeName LTypeFile)
  (if (and (not (tblsearch "LTYPE" LTypeName))
           (not (member LTypeName '("ByLayer" "ByBlock" "Continuous"))))
    (TvLoadLType LTypeName LTypeFile)
  )
)
;; Gives the entity of the handle a layer, a colour and, unless it is ByLayer, a linetype.
(defun TvVantrelChangeAttrib (handle layer color linetype / ent elist)
  (setq ent (handent handle))
  (setq elist (entget ent))
  (if (assoc 62 elist)
    (setq elist (subst (cons 62 color) (assoc 62 elist) elist))
    (setq elist (append elist (list (cons 62 color))))
  )
  (if (/= linetype "ByLayer")
    (if (assoc 6 elist)
      (setq elist (subst (cons 6 linetype) (assoc 6 elist) elist))
      (setq elist (append elist (list (cons 6 linetype))))
    )
  )
  (setq elist (subst (cons 8 layer) (assoc 8 elist) elist))
  (entmod elist)
  (entupd ent)
)
;; Attaches the BOM data (ID, name and memo as 1000 groups) under the application idxdata;
;; an entity is tagged only with a non-empty ID.
(defun TvVantrelBOMData (handle datalist idxdata / ent elist)
  (setq ent (handent handle))
  (setq elist (entget ent))
  (if (not (tblsearch "appid" "VANTREL"))
    (regapp idxdata)
  )
  (setq elist (append elist (list (list -3 (cons idxdata datalist)))))
  (if (/= (cdr (car datalist)) "")
    (progn
      (entmod elist)
      (entupd ent)
    )
  )
)
;; True when the folder given to a routine is a text; otherwise a warning names the routine's
;; BOM record file and the routine draws nothing. A folder without that file gets a warning of
;; its own, and the routine draws what then carries no BOM data.
(defun TvVantrelBOMFolderp (folder file nofolder nofile)
  (if (eq (type folder) 'STR)
    (progn
      (if (not (findfile (strcat folder file)))
        (princ (strcat "\n" nofile ": " file))
      )
      T
    )
    (progn (princ (strcat "\n" nofolder ": " file)) nil)
  )
)

(defun drawbend ( BOMPath / ElevNum ThickNum OsnapMode handlast handdel ent ent0 *error*)
  (if (TvVantrelBOMFolderp BOMPath "arc.BOM" "No folder of BOM record files given, nothing is drawn" "No BOM record file in the folder given, drawn without BOM data") (progn
  (setq OsnapMode (getvar "osmode"))
  (setq ElevNum (getvar "elevation"))
  (setq ThickNum (getvar "thickness"))
  (setvar "osmode" 0)
  (setvar "thickness" 1.25000)
  (setvar "elevation" -3.00000)
  (if (not (entlast)) (progn
    (entmake (list (cons 0 "line") (list 10 0.0 0.0 0.0) (list 11 0.0 0.0 0.0)))
    (setq handdel (cdr (assoc 5 (entget (entlast)))))
  ))
  (setq handlast (cdr (assoc 5 (entget (entlast)))))
  (setq *error* (function (lambda (msg) (drawbend-finish msg))))
  (command "arc" PAUSE "e" PAUSE "r" PAUSE)
  (drawbend-finish nil)
  ))
  (princ)
)
(defun drawbend-finish (msg)
  (if (and msg (/= msg "Function cancelled")) (princ (strcat "\n; error: " msg)))
  (setq ent (handent handlast))
  (setvar "osmode" OsnapMode)
  (setvar "thickness" ThickNum)
  (setvar "elevation" ElevNum)
  (TvVantrelCheckLType "HIDDEN" "acad.lin")
  (while (setq ent (entnext ent))
    (setq enthand (cdr (assoc 5 (entget ent))))
    (setq ent0 (cdr (assoc 0 (entget ent))))
    (if (= ent0 "ARC") (progn
      (TvVantrelChangeAttrib enthand "BENDS" 3 "HIDDEN")
      (TvVantrelBOMData enthand (TvXDataFileRead (strcat BOMPath "arc.BOM")) "VANTREL")
    ))
  )
  (if handdel (entdel (handent handdel)))
)
;;}}Tolven BOMLumeko End
